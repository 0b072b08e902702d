/*
 * Passes one engine to the registration function of the core, the debug room and the scene
 * families in turn, then adds the launcher's type to the global registry. Each family sets itself
 * up behind its own function, so adding one means adding its call to this list.
 */
#include "shorts/register.h"

#include "platform/runtime/engine.h"
#include "shorts/core/shorts_rooms.h"
#include "shorts/debug/debug_shorts.h"
#include "shorts/launcher/btn_g15.h"
#include "shorts/scenes/collect/collect.h"
#include "shorts/scenes/counted_tap/counted_tap.h"
#include "shorts/scenes/doorman/doorman.h"
#include "shorts/scenes/drag_one/drag_one.h"
#include "shorts/scenes/drag_place/drag_place.h"
#include "shorts/scenes/duck/duck.h"
#include "shorts/scenes/lick/lick.h"
#include "shorts/scenes/tap_three/tap_three.h"

void register_shorts(plat::Engine& engine) {
  register_shorts_core(engine);
  register_shorts_debug(engine);
  register_shorts_drag_one(engine);
  register_short_doorman(engine);
  register_short_tap_three(engine);
  register_shorts_drag_place(engine);
  register_shorts_collect(engine);
  register_shorts_counted_tap(engine);
  register_shorts_lick(engine);
  register_short_duck(engine);
  // The old menu's grid finds its buttons by name.
  plat::TypeRegistry::get().add(btn_g15::static_type());
}
