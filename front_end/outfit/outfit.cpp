/*
 * Moves the pieces between their slots, the finger and the bear. A press inside the drawer makes
 * one piece dragged and the rest of its outfit carried. The step eases positions, the end step
 * puts the carried pieces in line with the dragged one, and the release decides whether the outfit
 * is worn. Pieces find each other by index among the live instances.
 */
#include "front_end/outfit/outfit.h"

#include <cmath>
#include <string>

#include "front_end/outfit/cabinet_ui.h"
#include "front_end/outfit/outfit_bear.h"
#include "platform/gfx/collision.h"
#include "platform/runtime/engine.h"
#include "shell/boot/outfit.h"
#include "shell/utilities/utilities.h"

namespace {
constexpr double kGlide = 0.4;
}

bool outfit::any_dragged() {
  bool any = false;
  plat::eng().with<outfit>([&](outfit& p) { any = any || p.dragged; });
  return any;
}

void outfit::on_create() {
  mtObj::on_create();
  image_speed = 0;
  create_x = target_x = slot_x = x;
  row_y = y;
}

void outfit::on_step() {
  // The slot glides even while its piece is away, so the empty place follows a scroll.
  slot_x += (target_x - slot_x) * kGlide;
  if (dragged) {
    x += (mt_mouse_x - x) * kGlide;
    y += (mt_mouse_y - y) * kGlide;
  } else {
    x += (target_x - x) * kGlide;
    y += (row_y - y) * kGlide;
  }
}

void outfit::on_end_step() {
  if (!carried) return;
  // Done in the end step, once the dragged piece has moved, and it overrides the carried piece's
  // own glide.
  plat::eng().with<outfit>([&](outfit& p) {
    if (p.dragged && p.index == index) {
      x = p.x;
      y = p.y + carry_offset;
    }
  });
}

void outfit::on_touch_press() {
  // The pool hands a new finger to the piece under it; a dragged piece keeps its own.
  if (dragged) mt_devId_p = drag_finger;
  if (any_dragged() || in_use) return;
  const cabinet_ui* drawer = plat::eng().first<cabinet_ui>();
  const std::optional<plat::Box> box = drawer ? plat::mask_box(*drawer) : std::nullopt;
  // Columns scrolled out of the drawer can't be picked up.
  if (!box || x < box->left || x > box->right) return;
  dragged = true;
  drag_finger = mt_devId_p;
  const bool hat = is_hat;
  const double py = y;
  plat::eng().with<outfit>([&](outfit& p) {
    if (&p == this || p.index != index) return;
    p.carried = true;
    // Row gaps shrink to 0.6, with 50 px extra around the hat: dragging the hat at 172 puts the
    // dress at 0.6 * 101 + 50 = 110.6 below it.
    p.carry_offset = 0.6 * (p.y - py);
    if (p.is_hat) p.carry_offset -= 50;
    if (hat) p.carry_offset += 50;
  });
}

void outfit::on_global_release() {
  if (!dragged) return;
  dragged = false;
  plat::Engine& e = plat::eng();
  outfit_bear* bear = e.first<outfit_bear>();
  if (bear && plat::hit_point(*bear, mt_mouse_x, mt_mouse_y)) {
    in_use = true;
    bear->wear(index);
    set_anim(*bear, e.rng().random(1) < 0.5 ? "right_0" : "right_1");
    save_outfit(index);
  }
  const bool used = in_use;
  e.with<outfit>([&](outfit& p) {
    p.carried = false;
    p.carry_offset = 0;
    if (p.index == index) {
      p.in_use = used;
    } else if (used) {
      // A newly worn outfit sends the previous one back; a drop elsewhere leaves the worn one
      // alone.
      p.in_use = false;
    }
  });
}

void outfit::on_draw() {
  if (in_use) return;
  if (!dragged && std::hypot(x - slot_x, y - row_y) <= 1) return;  // the strip shows it
  plat::Graphics& g = plat::eng().gfx();
  if (is_dress) {
    g.draw_image(g.find_image("spr_dress_wear"), index, x, y);
  } else {
    g.draw_image(sprite_index, index, x, y);
  }
}
