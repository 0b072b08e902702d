#include "services/promo/register.h"

#include "platform/runtime/engine.h"
#include "services/promo/ipromo_control_new.h"
#include "services/promo/ipromo_control_old.h"

void register_promo(plat::Engine& engine) {
  (void)engine;
  // The menus create their promo controllers; the shell finds them by name.
  plat::TypeRegistry::get().add(ipromo_control_old::static_type());
  plat::TypeRegistry::get().add(ipromo_control_new::static_type());
}
