#include "services/promo/qb_btn.h"

#include "platform/runtime/engine.h"
#include "services/promo/qb_promo_control.h"
#include "shell/sound/snd.h"
#include "shell/touch/btn.h"

bool qb_btn::any_pressed() {
  bool busy = false;
  plat::eng().with<qb_btn>([&](qb_btn& b) { busy = busy || b.btn_pos != 0; });
  return busy;
}

void qb_btn::on_touch_press() {
  if (any_pressed()) return;
  snd(sound);
  btn_squash_start(*this);
}

void qb_btn::on_step() {
  if (!btn_squash_step(*this)) return;
  // Back to the exact resting size, which the last step only comes within a hair of.
  image_xscale = btn_start_x_scale;
  image_yscale = btn_start_y_scale;
  user_event(15);
}

void qb_btn::on_user_event(int n) {
  if (n != 15) return;
  if (qb_promo_control* c = plat::eng().first<qb_promo_control>()) c->user_event(ev);
}

void qb_btn::on_draw() {
  if (sprite_index >= 0) draw_self();
}
