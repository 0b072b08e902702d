/*
 * Connects the old menu to the engine at start-up: types go into the registry, and two callbacks
 * are stored, one run when the room is created and one when the hint hand needs a place. Neither
 * callback captures anything, so both look up the engine and its instances when they run.
 */
#include "front_end/menu_old/menu_old_register.h"

#include "front_end/menu_old/block_everything.h"
#include "front_end/menu_old/btn_g.h"
#include "front_end/menu_old/button_parent_controll.h"
#include "front_end/menu_old/controller_old_menu.h"
#include "front_end/menu_old/main_menu_room.h"
#include "front_end/menu_old/new_game.h"
#include "platform/runtime/engine.h"
#include "services/promo/ipromo_control_old.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hint_rules.h"

void register_menu_old(plat::Engine& engine) {
  plat::TypeRegistry& r = plat::TypeRegistry::get();
  register_menu_buttons();
  r.add(controller_old_menu::static_type());
  r.add(new_game::static_type());
  r.add(block_everything_except_g_shorts::static_type());
  r.add(block_everything_except_g1::static_type());
  r.add(button_parent_controll::static_type());

  // The room has to be defined before this runs, or it gets no creation code.
  if (plat::RoomDef* room = engine.find_room("room_menu_old")) {
    room->on_create(
        [] { main_menu_room_creation(controller_old_menu::static_type(), ipromo_control_old::static_type()); });
  }

  // On the first visit the hand points at the shorts launcher.
  engine.global<HintTable>().row("room_menu_old").place = [](controller_hand_help& c) {
    plat::Engine& e = plat::eng();
    if (!e.exists<block_everything_except_g_shorts>()) return;
    const plat::ObjectType* t = plat::TypeRegistry::get().find("btn_g15");
    // An unregistered type or no live launcher gives null, and then no hand is created.
    if (const plat::Instance* launcher = t ? e.nth(*t, 0) : nullptr) c.create_hand(launcher->x, launcher->y);
  };
}
