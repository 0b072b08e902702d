/*
 * Sets up the front end by passing one engine through each screen's register function. The parent
 * corner and the roadmap look up their rooms by name and skip their layout when the room is
 * missing, so the rooms have to exist before this runs.
 */
#include "front_end/register.h"

#include "front_end/age_gate/age_gate_register.h"
#include "front_end/gate/gate_register.h"
#include "front_end/menu_music.h"
#include "front_end/menu_new/menu_new_register.h"
#include "front_end/menu_old/menu_old_register.h"
#include "front_end/outfit/outfit_register.h"
#include "front_end/language/language_register.h"
#include "front_end/packs/progress_bar.h"
#include "front_end/parent_corner/parent_corner_register.h"
#include "front_end/roadmap/roadmap_register.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object_type.h"

void register_front_end(plat::Engine &engine) {
  register_gate(engine);
  // Added as a bare type, with no room layout.
  plat::TypeRegistry::get().add(progress_bar::static_type());
  register_age_gate(engine);
  install_menu_music_hooks(engine);
  register_menu_old(engine);
  register_menu_new(engine);
  register_language(engine);
  register_parent_corner(engine);
  register_roadmap(engine);
  register_outfit(engine);
}
