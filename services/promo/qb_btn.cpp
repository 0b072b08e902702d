#include "services/promo/qb_btn.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/engine.h"
#include "services/promo/qb_promo_control.h"
#include "shell/sound/snd.h"

namespace {
constexpr double kEps = 1e-5;
}

bool qb_btn::any_pressed() {
  bool busy = false;
  plat::eng().with<qb_btn>([&](qb_btn& b) { busy = busy || b.btn_pos != 0; });
  return busy;
}

void qb_btn::on_touch_press() {
  if (any_pressed()) return;
  snd(sound);
  btn_pos = btn_delta_pos;
  btn_start_scale = image_xscale;
  btn_end_scale = image_xscale * 0.95;
}

void qb_btn::on_step() {
  if (btn_pos == 0) return;
  btn_pos = std::min(btn_pos + btn_delta_pos, 1.0);
  const double s = btn_end_scale + (btn_start_scale - btn_end_scale) * std::abs(2 * btn_pos - 1);
  image_xscale = image_yscale = s;
  if (btn_pos >= 1 - kEps) {
    btn_pos = 0;
    image_xscale = image_yscale = btn_start_scale;
    user_event(15);
  }
}

void qb_btn::on_user_event(int n) {
  if (n != 15) return;
  if (qb_promo_control* c = plat::eng().first<qb_promo_control>()) c->user_event(ev);
}

void qb_btn::on_draw() {
  if (sprite_index >= 0) draw_self();
}
