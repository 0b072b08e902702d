/*
 * Hands the type descriptors of both scenes' controllers and pieces to the one shared type
 * registry; the engine argument goes unused.
 */
#include "platform/runtime/engine.h"
#include "shorts/scenes/drag_place/drag_place.h"

void register_shorts_drag_place(plat::Engine&) {
  plat::TypeRegistry& r = plat::TypeRegistry::get();
  for (const plat::ObjectType* t :
       {&short_3_contr::static_type(), &short_18_contr::static_type(), &short_3_bird::static_type(),
        &short_3_nest::static_type(), &short_18_pillow::static_type(), &short_18_cat::static_type()}) {
    r.add(*t);
  }
}
