/*
 * Gives the shared check its room name and creates the icon 200 px in from the view's right edge,
 * 130 px below its top.
 */
#include "services/promo/ipromo_control_new.h"

#include "platform/runtime/engine.h"
#include "services/promo/ipromo_new.h"
#include "shell/view/setup_view.h"

void ipromo_control_new::on_create() {
  room_list = "room_menu_new";
  ipromo_control::on_create();
}

void ipromo_control_new::show() {
  const ViewGlobals& v = view_globals();
  plat::eng().create<ipromo_new>(v.view_x + v.view_width - 200, v.view_y + 130, -500);
}
