/*
 * Carries a held button from press to release or cancel. A press blocks the rest of the family and
 * starts the shrinking; `on_step` eases the scale and cancels when the finger leaves, and a
 * release over the button raises its action. Both endings lift the blocks and let the button grow
 * back.
 */
#include "shell/touch/button_parent.h"

#include <cmath>

#include "platform/gfx/collision.h"
#include "platform/runtime/engine.h"
#include "shell/game_over/game_over.h"
#include "shell/sound/snd.h"

namespace {
constexpr double kEps = 1e-5;
}

void button_parent::on_create() {
  mtObj::on_create();
  start_x_scale = image_xscale;
  y_scale_sign = image_yscale < 0 ? -1 : 1;
  // Keeps the sign of a mirrored button: -1 gives -0.9, which is why the easing compares absolute
  // values.
  btn_min_size = 0.9 * start_x_scale;
  mouse_down = false;
  block_pressed = false;
  state = 0;
}

void button_parent::unblock_all() {
  plat::eng().with<button_parent>([](button_parent& b) { b.block_pressed = false; });
}

void button_parent::release_all() {
  plat::eng().with<button_parent>([](button_parent& b) {
    b.mouse_down = false;
    b.block_pressed = false;
    b.image_xscale = b.start_x_scale;
    b.image_yscale = std::abs(b.image_xscale) * b.y_scale_sign;
    b.state = 0;
  });
}

void button_parent::on_touch_press() {
  if (block_pressed) return;
  // Blocks the whole family, this button included, so its own flag is cleared right after.
  plat::eng().with<button_parent>([](button_parent& b) { b.block_pressed = true; });
  block_pressed = false;
  mouse_down = true;
  state = 1;
}

void button_parent::on_step() {
  // Scales are compared with the engine's tolerance, so the easing ends.
  if (state == 1) {
    // Each frame covers 30% of the remaining way: from 1 towards 0.9 the scale goes to 0.97, then
    // 0.949.
    if (std::abs(image_xscale) > std::abs(btn_min_size) + kEps) image_xscale += (btn_min_size - image_xscale) * 0.3;
  } else if (state == 2) {
    if (std::abs(image_xscale) < std::abs(start_x_scale) - kEps) {
      image_xscale += (start_x_scale - image_xscale) * 0.3;
    } else {
      image_xscale = start_x_scale;
      state = 0;
    }
  }
  // The vertical scale follows the horizontal one in size, so a button created with unequal scales
  // becomes uniform.
  image_yscale = std::abs(image_xscale) * y_scale_sign;

  if (mouse_down && !block_pressed && !plat::hit_point(*this, mt_mouse_x, mt_mouse_y, mt_prec)) {
    unblock_all();
    mouse_down = false;
    state = 2;
  }
}

void button_parent::on_touch_release_over() {
  // A release during the celebration keeps the button held until the celebration goes.
  if (plat::eng().exists<game_over>()) return;
  if (!mouse_down) return;
  // The button is let go before the action runs, so the action finds the family unblocked.
  unblock_all();
  mouse_down = false;
  state = 2;
  if (clicks()) snd(sound_named("snd_click"));
  user_event(15);
}
