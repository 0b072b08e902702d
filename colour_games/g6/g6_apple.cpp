/*
 * Carries an apple from press to eaten or back home. A press sets `tap` if no apple is held or
 * flying, each step tests whether the animal can eat it, and a release sends it along a two-point
 * path to its spot. The apples share `key_block`, which must be true for a press to be accepted: a
 * release clears it and timer 0 sets it again.
 */
#include "colour_games/g6/g6_apple.h"

#include <cmath>

#include "colour_games/g6/g6_char.h"
#include "platform/gfx/collision.h"
#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "shell/dialogs/no_internet.h"
#include "shell/game_over/button_back.h"
#include "shell/globals.h"
#include "shell/hints/hint_globals.h"
#include "shell/sound/snd.h"
#include "shell/view/setup_view.h"

namespace {

constexpr double kEps = 1e-5;

}  // namespace

g6_apple::~g6_apple() { free_flight(); }

void g6_apple::on_create() {
  draggable_parent::on_create();
  mt_global = true;
  image_speed = 0;
  image_alpha = 0;
  shell_globals().key_block = true;
}

void g6_apple::on_step() {
  plat::Engine& e = plat::eng();
  image_alpha += kFadeIn;
  HintGlobals& h = hint_globals();
  // The apple in the colour the hint asks for keeps the hint's target on itself while it moves.
  if (std::abs(image_index - h.img_blend) < kEps) {
    h.good_x = x;
    h.good_y = y;
  }
  draggable_parent::on_step();
  depth = (x != spot_x && y != spot_y) ? kHeldDepth : kRestDepth;

  // Tested before the corrections below can move the apple. The return keeps them from running on
  // an apple already destroyed.
  if (g6_char* c = e.first<g6_char>();
      c && std::hypot(x - c->x, y - c->y) < kEatDistance && std::abs(image_index - c->val) < kEps) {
    e.destroy(this);
    c->eat();
    return;
  }
  // Touching the back button undoes this frame's movement, so an apple cannot be dragged over it.
  if (plat::place_meeting(*this, x, y, button_back::static_type())) {
    x = xprevious;
    y = yprevious;
  }
  keep_in_view();
}

void g6_apple::keep_in_view() {
  plat::Graphics& g = plat::eng().gfx();
  if (sprite_index == -1) return;
  // Half the drawn size keeps the whole apple in view, taking its origin as the centre. In a view
  // 1024 x 575 at (0, 0), an apple 80 x 80 stays within x 40 to 984 and y 40 to 435.
  const double hw = g.image_width(sprite_index) * std::abs(image_xscale) / 2;
  const double hh = g.image_height(sprite_index) * std::abs(image_yscale) / 2;
  const ViewGlobals& v = view_globals();
  if (x < v.view_x + hw) x = v.view_x + hw;
  if (x > v.view_x + v.view_width - hw) x = v.view_x + v.view_width - hw;
  if (y < v.view_y + hh) y = v.view_y + hh;
  if (y > v.view_y + v.view_height - hh - kBottomKeep) y = v.view_y + v.view_height - hh - kBottomKeep;
}

void g6_apple::on_timer(int n) {
  if (n == 0) shell_globals().key_block = true;
}

void g6_apple::on_touch_press() {
  plat::Engine& e = plat::eng();
  if (e.exists<no_internet>()) return;
  const g6_char* c = e.first<g6_char>();
  // `block_drag` is non-zero until the animal has finished running in.
  if (c && (c->block_after_success || c->block_drag != 0)) return;
  bool busy = false;
  e.with<g6_apple>([&](const g6_apple& a) { busy = busy || a.tap || a.flying(); });
  if (busy || !shell_globals().key_block) return;
  draggable_parent::on_touch_press();
  tap = true;
  snd("gc_drag_start");
}

void g6_apple::on_global_release() {
  draggable_parent::on_global_release();
  // The release reaches every apple, but the held one alone reacts.
  if (!tap) return;
  plat::Engine& e = plat::eng();
  // Not eaten, so too far or not its colour.
  if (g6_char* c = e.first<g6_char>()) c->refuse();
  if (x != spot_x) snd("gc_drag_fail");
  if (x != spot_x || y != spot_y) {
    // Frees a path still held before its handle is overwritten.
    free_flight();
    flight_ = plat::path_add();
    plat::Path* p = plat::path_get(flight_);
    p->add_point(x, y);
    p->add_point(spot_x, spot_y);
    plat::path_start(*this, flight_, kFlightSpeed);
  }
  shell_globals().key_block = false;
  alarm[0] = kReleaseLock;
  tap = false;
}

void g6_apple::on_path_end() { free_flight(); }

// Ends the movement before freeing the path it follows. The destructor calls this too, so the
// engine or the instance may already be gone. Resetting the handle makes a second call harmless
// and `flying` false.
void g6_apple::free_flight() {
  if (flight_ == -1) return;
  if (plat::has_engine() && alive()) plat::path_end(*this);
  plat::path_free(flight_);
  flight_ = -1;
}
