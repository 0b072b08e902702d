#include "front_end/age_gate/age_input_confirm.h"

#include <algorithm>
#include <cmath>

#include "front_end/age_gate/age_input_window.h"
#include "platform/runtime/engine.h"
#include "shell/dialogs/text_to_sprite.h"

namespace {

void others_take_touches(bool on, const btn* except) {
  plat::eng().with<btn>([&](btn& b) {
    if (&b != except && b.frozen_by_others()) b.mt_enable = on;
  });
}

}  // namespace

void age_input_confirm::on_create() {
  btn::on_create();
  sprite_index = plat::eng().gfx().find_image("spr_age_button");
  btn_delta_pos = 0.1;
  pressed_ = false;
  squash_k_ = 0;
}

void age_input_confirm::on_touch_press() {
  if (pressed_) return;
  btn_pos = btn_delta_pos;
  btn_start_x_scale = image_xscale;
  btn_start_y_scale = image_yscale;
  btn_end_x_scale = image_xscale * 0.95;
  btn_end_y_scale = image_yscale * 0.95;
  btn_frozen = true;
  others_take_touches(false, this);
  squash_k_ = 0;  // counted from the next frame
  press_frame_ = plat::eng().frame_number();
  pressed_ = true;
}

void age_input_confirm::on_step() {
  if (!pressed_ || plat::eng().frame_number() == press_frame_) return;
  // Whole frames, so the tenth is the action's even though ten steps of 0.1 fall short of 1.
  ++squash_k_;
  btn_pos = std::min(0.1 + btn_delta_pos * squash_k_, 1.0);
  const double c = std::abs(2 * btn_pos - 1);
  image_xscale = btn_end_x_scale + (btn_start_x_scale - btn_end_x_scale) * c;
  image_yscale = btn_end_y_scale + (btn_start_y_scale - btn_end_y_scale) * c;
  if (squash_k_ >= 10) {
    pressed_ = false;
    squash_k_ = 0;
    btn_pos = 0;
    btn_frozen = false;
    others_take_touches(true, nullptr);
    user_event(15);
  }
}

void age_input_confirm::on_user_event(int n) {
  if (n != 15) return;
  if (auto* w = plat::eng().find_as<age_input_window>(window)) w->confirm();
}

void age_input_confirm::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  draw_self();
  if (label >= 0) g.draw_image(label, 0, x, y, image_xscale, image_yscale, 0, plat::kBlack, 1);
}

void age_input_confirm::on_destroy() {
  btn::on_destroy();
  delete_text_image(label);
}

void age_input_confirm::on_room_end() { delete_text_image(label); }
