/*
 * Sets up the promo video's room, whose creation code fits the view and then creates the
 * controller, and adds the promo objects' types to the type registry. A second room,
 * room_spromo_test, gets only the game's ordinary view fitting.
 */
#include "services/promo/register.h"

#include "platform/runtime/engine.h"
#include "services/promo/ipromo_control_new.h"
#include "services/promo/ipromo_control_old.h"
#include "services/promo/qb_btn.h"
#include "services/promo/qb_promo_control.h"
#include "services/promo/setup_view_qb.h"
#include "services/promo/static_promo_panel.h"
#include "shell/view/setup_view.h"

void register_promo(plat::Engine& engine) {
  plat::RoomDef& qb = engine.define_room("rm_qb_promo");
  qb.background_colour = plat::kBlack;
  // The view is fitted first because the controller takes the view's edges when it is created.
  qb.on_create([] {
    setup_view_qb();
    plat::eng().create<qb_promo_control>(0, 0, -10);
  });
  plat::TypeRegistry::get().add(qb_promo_control::static_type());
  plat::TypeRegistry::get().add(qb_btn::static_type());
  // The menus create their promo controllers; the shell finds them by name.
  plat::TypeRegistry::get().add(ipromo_control_old::static_type());
  plat::TypeRegistry::get().add(ipromo_control_new::static_type());
  plat::TypeRegistry::get().add(static_promo_panel::static_type());
  engine.define_room("room_spromo_test").on_create([] { setup_view(); });
}
