/*
 * Plays the button's squash over several frames and only then acts. A press disables the button
 * family and notes the frame; on_step counts from there, and the last count restores the family
 * and raises event 15, which calls the window.
 */
#include "front_end/age_gate/age_input_confirm.h"

#include <algorithm>

#include "front_end/age_gate/age_input_window.h"
#include "platform/runtime/engine.h"
#include "shell/dialogs/text_to_sprite.h"

void age_input_confirm::on_create() {
  btn::on_create();
  sprite_index = plat::eng().gfx().find_image("spr_age_button");
  btn_delta_pos = 0.1;
  pressed_ = false;
  squash_k_ = 0;
}

void age_input_confirm::on_touch_press() {
  if (pressed_) return;
  btn_squash_start(*this);
  btn_family_enable(false, this, false);
  squash_k_ = 0;  // counted from the next frame
  press_frame_ = plat::eng().frame_number();
  pressed_ = true;
}

void age_input_confirm::on_step() {
  if (!pressed_ || plat::eng().frame_number() == press_frame_) return;
  // Whole frames, so the tenth is the action's even though ten steps of 0.1 fall short of 1.
  ++squash_k_;
  // Frame 1 gives 0.2, frame 4 0.5 and frame 9 reaches 1.
  btn_pos = std::min(0.1 + btn_delta_pos * squash_k_, 1.0);
  btn_squash_scale(*this);
  if (squash_k_ >= 10) {
    // The state is reset before the event, because confirm() may destroy the window and this
    // button with it.
    pressed_ = false;
    squash_k_ = 0;
    btn_squash_end(*this);
    btn_family_enable(true, nullptr, false);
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
