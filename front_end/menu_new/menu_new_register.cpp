/*
 * Registers the new menu's types, gives its room the creation code shared through
 * `main_menu_room_creation`, and tells the hint hand where to tap. The two lambdas run later, when
 * the room is created and when the hint is placed.
 */
#include "front_end/menu_new/menu_new_register.h"

#include "front_end/menu_new/main_menu_controller_new.h"
#include "front_end/menu_new/menu_button_new.h"
#include "front_end/menu_old/block_everything.h"
#include "front_end/menu_old/main_menu_room.h"
#include "platform/runtime/engine.h"
#include "services/promo/ipromo_control_new.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hint_rules.h"

void register_menu_new(plat::Engine& engine) {
  plat::TypeRegistry& r = plat::TypeRegistry::get();
  r.add(main_menu_controller_new::static_type());
  r.add(menu_button_new::static_type());

  if (plat::RoomDef* room = engine.find_room("room_menu_new")) {
    // The controller creates its buttons on this layer by name, so the two names must match.
    room->layers["Instances"] = 0;
    room->on_create([] {
      main_menu_room_creation(main_menu_controller_new::static_type(), ipromo_control_new::static_type());
    });
  }

  // On the first run the hand taps game 1's button, the one the overlay leaves bright.
  engine.global<HintTable>().row("room_menu_new").place = [](controller_hand_help& c) {
    if (!plat::eng().exists<block_everything_except_g1>()) return;
    if (const menu_button_new* b = first_game_button()) c.create_hand(b->x, b->y);
  };
}
