/*
 * Adds the nine concrete object types of the drag-one scenes to the type registry; the shared
 * bases short_drag_one_contr and short_drag_one_piece are not in the list.
 */
#include "platform/runtime/engine.h"
#include "shorts/scenes/drag_one/drag_one.h"

void register_shorts_drag_one(plat::Engine&) {
  plat::TypeRegistry& r = plat::TypeRegistry::get();
  for (const plat::ObjectType* t :
       {&short_5_contr::static_type(), &short_6_contr::static_type(), &short_19_contr::static_type(),
        &short_5_toobe::static_type(), &short_5_water::static_type(), &short_6_patch::static_type(),
        &short_6_sock::static_type(), &short_19_ball::static_type(), &short_19_boy::static_type()}) {
    r.add(*t);
  }
}
