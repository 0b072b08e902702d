/*
 * Slides the tab between its start x and show_x, as user event 15 toggles, and drags the panel
 * along.
 */
#include "services/promo/spromo_flag.h"

#include "platform/runtime/engine.h"
#include "services/promo/promo_guards.h"
#include "services/promo/static_promo_panel.h"

void spromo_flag::on_create() {
  btn::on_create();
  sprite_index = plat::eng().gfx().find_image("spr_spromo_flag");
  show = false;
  show_x = x;
}

void spromo_flag::on_step() {
  btn::on_step();
  // Covers 40% of the remaining way each frame: from 0 towards 100 it reaches 40, 64, 78.4.
  x += ((show ? show_x : xstart) - x) * 0.4;
  if (static_promo_panel* p = plat::eng().first<static_promo_panel>()) p->x = x - p->half_sprite;
}

void spromo_flag::on_touch_press() {
  if (static_promo_blocked()) return;
  btn::on_touch_press();
}

void spromo_flag::on_user_event(int n) {
  if (n == 15) show = !show;
}
