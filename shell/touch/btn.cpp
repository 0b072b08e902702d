/*
 * Runs a button's press from touch to action. A press starts the squash and locks the family;
 * `on_step` advances the squash and, when it ends, unlocks the family before raising custom event
 * 15, so the action has the last word on which buttons take touches.
 */
#include "shell/touch/btn.h"

#include "platform/runtime/engine.h"
#include "shell/touch/align_ui.h"
#include "shell/sound/snd.h"

void btn_family_enable(bool on, const plat::Instance* except, bool all) {
  plat::eng().with<btn>([&](btn& b) {
    if (&b != except && (all || b.frozen_by_others())) b.mt_enable = on;
  });
}

void btn::on_create() {
  mtObj::on_create();
  btn_pos = 0;
  btn_delta_pos = 0.1;
  btn_frozen = false;
  btn_start_x_scale = btn_start_y_scale = 0;
  btn_end_x_scale = btn_end_y_scale = 0;
  btn_auto_align = true;
  btn_align_type = 0;
}

void btn::on_touch_press() {
  if (btn_frozen) return;
  if (btn_pos == 0) {
    snd(sound_named("snd_click"));
    start_squash();
  }
  btn_family_enable(false, this, false);
}

void btn::start_squash() { btn_squash_start(*this); }

void btn::on_step() {
  // At 0.1 a frame, the press itself sets 0.1 and nine steps bring it to 1.
  if (!btn_squash_step(*this)) return;
  btn_family_enable(true, nullptr, false);
  user_event(15);
}

// A button removed in mid-squash never reaches the unlock in `on_step`, which would leave the
// others locked.
void btn::on_destroy() { btn_family_enable(true, nullptr, true); }

void btn::on_room_start() {
  if (btn_auto_align) align_ui(*this, btn_align_type);
}

void btn::on_draw() {
  if (sprite_index >= 0) draw_self();
}
