#include "shell/touch/btn.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/engine.h"
#include "shell/touch/align_ui.h"
#include "shell/sound/snd.h"

namespace {

constexpr double kEps = 1e-5;

void enable_others(bool on, const btn* except, bool all) {
  plat::eng().with<btn>([&](btn& b) {
    if (&b != except && (all || b.frozen_by_others())) b.mt_enable = on;
  });
}

}  // namespace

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
  enable_others(false, this, false);
}

void btn::start_squash() {
  btn_pos = btn_delta_pos;
  btn_start_x_scale = image_xscale;
  btn_start_y_scale = image_yscale;
  btn_end_x_scale = image_xscale * 0.95;
  btn_end_y_scale = image_yscale * 0.95;
  btn_frozen = true;
}

void btn::on_step() {
  if (btn_pos == 0) return;
  btn_pos = std::min(1.0, btn_pos + btn_delta_pos);
  const double p = std::abs(2 * btn_pos - 1);
  image_xscale = btn_end_x_scale + p * (btn_start_x_scale - btn_end_x_scale);
  image_yscale = btn_end_y_scale + p * (btn_start_y_scale - btn_end_y_scale);
  if (btn_pos >= 1 - kEps) {
    btn_pos = 0;
    enable_others(true, nullptr, false);
    btn_frozen = false;
    user_event(15);
  }
}

void btn::on_destroy() { enable_others(true, nullptr, true); }

void btn::on_room_start() {
  if (btn_auto_align) align_ui(*this, btn_align_type);
}

void btn::on_draw() {
  if (sprite_index >= 0) draw_self();
}
