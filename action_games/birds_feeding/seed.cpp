/*
 * Keeps two positions for a seed: `xx`, its place on the conveyor, and `x`, where it is drawn.
 * `xx` advances even while the seed is held, so a dropped seed glides to where it would have been
 * by then. A release is judged first against the small birds, then the beak, and otherwise
 * reported as an attempt.
 */
#include "action_games/birds_feeding/seed.h"

#include <cmath>

#include "action_games/birds_feeding/bird.h"
#include "action_games/birds_feeding/birds_controller.h"
#include "action_games/birds_feeding/mini_bird.h"
#include "platform/gfx/collision.h"
#include "platform/runtime/engine.h"
#include "shell/colours/cols.h"
#include "shell/game_over/button_back.h"
#include "shell/services_globals.h"
#include "shell/view/setup_view.h"

void seed::on_create() {
  mtObj::on_create();
  xx = x;
}

void seed::follow_finger() {
  const ViewGlobals& v = view_globals();
  const plat::Graphics& g = plat::eng().gfx();
  const double w = sprite_index != -1 ? g.image_width(sprite_index) : 0;
  const double h = sprite_index != -1 ? g.image_height(sprite_index) : 0;
  double px = mt_mouse_x, py = mt_mouse_y;
  if (services_globals().ad != 0) {
    const double bottom = v.view_y + v.view_height;
    // Slides the target diagonally up and right until one edge clears the banner: overlaps of 30
    // across and 50 down take 30 pushes. The limit guarantees that the loop ends.
    for (int i = 0; i < kMaxPushes && px - w / 2 < v.view_x + v.banner_w && py + h / 2 > bottom - v.banner_h; ++i) {
      px += 1;
      py -= 1;
    }
  }
  if (const button_back* back = plat::eng().first<button_back>()) {
    if (const std::optional<plat::Box> b = plat::mask_box(*back)) {
      const bool overlaps =
          px + w / 2 > b->left && px - w / 2 < b->right && py + h / 2 > b->top && py - h / 2 < b->bottom;
      // Leaves the seed where it is for this frame, so it waits beside the button until the
      // finger's target is clear.
      if (overlaps) return;
    }
  }
  x += (px - x) / 2;
  y += (py - y) / 2;
}

void seed::on_step() {
  const birds_controller* c = plat::eng().first<birds_controller>();
  xx += c ? c->seed_speed : 0;
  if (md) {
    follow_finger();
  } else {
    x += (xx - x) / 2;
    y += (ystart - y) / 2;
  }
  const ViewGlobals& v = view_globals();
  if (x > v.view_x + v.view_width + 100) plat::eng().destroy(this);
}

void seed::on_touch_press() {
  plat::Engine& e = plat::eng();
  // Letting go of all seeds first means that at most one is held, even if a release was missed.
  e.with<seed>([](seed& s) { s.md = false; });
  const birds_controller* c = e.first<birds_controller>();
  const bird* b = e.first<bird>();
  if (!c || c->free_wire_seq || (b && b->need_fullness >= birds_controller::kFullSeeds)) return;
  md = true;
  depth = kDragDepth;
}

void seed::on_global_release() {
  plat::Engine& e = plat::eng();
  md = false;
  const birds_controller* c = e.first<birds_controller>();
  bird* b = e.first<bird>();
  if (!c) return;
  bool on_small_bird = false;
  e.with<mini_bird>([&](mini_bird& m) {
    // The small birds are tested with the finger's position, the beak below with the seed's own,
    // which trails the finger.
    on_small_bird =
        on_small_bird || std::hypot(mt_mouse_x - m.x, mt_mouse_y - (m.y - mini_bird::kPointRise)) < kSmallBirdReach;
  });
  if (on_small_bird) {
    c->report("small_birds");
    return;
  }
  // During "action" and "bird" the beak takes nothing, so a drop there is reported as an attempt.
  const bool right = b && color == b->color;
  if (b && std::hypot(x - b->beak_x(), y - b->beak_y()) <= kBeakReach && b->animation() != "action" &&
      b->animation() != "bird") {
    if (right) {
      b->user_event(0);
      e.destroy(this);
    } else {
      b->play("no");
      const auto row = cols.short_row(color);
      c->report("fail_" + (row ? std::string(row->name) : std::string()));
    }
    return;
  }
  c->report(right ? "attempt_1" : "attempt_0");
}
