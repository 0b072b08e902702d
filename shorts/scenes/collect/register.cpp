/*
 * Adds the controllers and pieces of scenes 2, 4 and 12 to the type registry, which is reached
 * through TypeRegistry::get() and not through the engine argument; a type left out of the list is
 * not registered here.
 */
#include "platform/runtime/engine.h"
#include "shorts/scenes/collect/collect.h"

void register_shorts_collect(plat::Engine&) {
  plat::TypeRegistry& r = plat::TypeRegistry::get();
  for (const plat::ObjectType* t :
       {&short_2_contr::static_type(), &short_2_item::static_type(), &short_2_boiler::static_type(),
        &short_2_fire::static_type(), &short_2_bellows::static_type(), &short_2_magic_ball::static_type(),
        &short_4_contr::static_type(), &short_4_sheep::static_type(), &short_4_traktor::static_type(),
        &short_4_pricep::static_type(), &short_12_contr::static_type(), &short_12_battery::static_type(),
        &short_12_robot::static_type()}) {
    r.add(*t);
  }
}
