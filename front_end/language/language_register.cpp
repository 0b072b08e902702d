/*
 * Puts the language screen's types in the registry, gives `room_language` its layer and
 * controller, and fills two of the shell's hooks, through which other code can read and clear the
 * controller's `loading` without knowing its type.
 */
#include "front_end/language/language_register.h"

#include "front_end/language/btn_alt_menu.h"
#include "front_end/language/btn_language.h"
#include "front_end/language/controller_language.h"
#include "shell/game_over/cycle_hooks.h"

namespace {
constexpr double kButtonLayerDepth = 0;
constexpr double kControllerDepth = -100;  // its bar above the room's picture
}  // namespace

void register_language(plat::Engine& engine) {
  for (const plat::ObjectType* t :
       {&controller_language::static_type(), &btn_language::static_type(), &btn_alt_menu::static_type()}) {
    plat::TypeRegistry::get().add(*t);
  }
  if (plat::RoomDef* room = engine.find_room("room_language")) {
    room->layers["Button"] = kButtonLayerDepth;
    room->place<controller_language>(0, 0, kControllerDepth);
  }
  CycleHooks& hooks = cycle_hooks();
  // The controller is looked up at each call rather than captured here, so with none alive the
  // answer is false and the stop does nothing.
  hooks.language_loading = [] {
    const controller_language* c = plat::eng().first<controller_language>();
    return c && c->loading;
  };
  hooks.language_stop_loading = [] {
    if (controller_language* c = plat::eng().first<controller_language>()) c->loading = false;
  };
}
