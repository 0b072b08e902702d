/*
 * Ties the shared check to the old menu and builds the tab and icon as a pair. Both start at the
 * same point 100 px left of the view; the tab then slides in and places the icon.
 */
#include "services/promo/ipromo_control_old.h"

#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "services/promo/ipromo_flag_btn.h"
#include "services/promo/ipromo_old.h"
#include "services/promo/static_promo_panel.h"
#include "shell/view/setup_view.h"

void ipromo_control_old::on_create() {
  room_list = "room_menu_old";
  ipromo_control::on_create();
}

bool ipromo_control_old::show_allowed() { return !plat::eng().exists<static_promo_panel>(); }

void ipromo_control_old::on_user_event(int n) {
  if (n != 0) return;
  plat::Engine& e = plat::eng();
  if (!plat::network_connected() || e.exists<ipromo_old>() || e.exists<ipromo_flag_btn>()) return;
  const double x = view_globals().view_x - 100;
  const double y = e.room() ? e.room()->height / 2.0 : 0;
  e.create<ipromo_flag_btn>(x, y, -5);
  ipromo_old* icon = e.create<ipromo_old>(x, y, -4);
  // With no current promo the icon destroys itself during creation, so it may already be dead
  // here.
  if (icon && icon->alive()) {
    const double side = icon->touch_side();
    // A touch side of 260 px gives a scale of 0.5; an unknown side of 0 leaves the scale alone.
    if (side > 0) icon->image_xscale = icon->image_yscale = kTouchSide / side;
  }
}
