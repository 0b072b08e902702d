/*
 * Lets game 1's button run the attention cycle for the whole old menu, and registers the buttons
 * so that the grid's builder can create them by name. Timer 1 fires once to count the buttons;
 * timer 0 then takes a turn and arms itself again.
 */
#include "front_end/menu_old/btn_g.h"

#include <string>

#include "platform/runtime/engine.h"

void btn_g1::on_create() {
  btn_menu_item_parent_old::on_create();
  position = static_cast<int>(plat::eng().rng().irandom_range(0, 2));
  items = 1;
  // The grid is still being built while this button is created, so the count waits a frame.
  alarm[1] = 1;
  alarm[0] = kTurn;
}

void btn_g1::on_timer(int n) {
  plat::Engine& e = plat::eng();
  if (n == 1) {
    items = e.count<btn_menu_item_parent_old>();
    return;
  }
  if (n != 0) return;
  // Without the launcher this wraps at 14: its entry wiggles nothing and the last
  // entry is never reached.
  if (position >= items) position -= items;
  if (const plat::ObjectType* t = plat::TypeRegistry::get().find("btn_g" + std::to_string(order[position]))) {
    e.with_type(*t, [](plat::Instance& i) {
      // Only an idle button wiggles, so a press animation is not cut short. The button's own
      // animation end brings it back to "idle".
      if (get_anim(i) == "idle") set_anim(i, "attention");
    });
  }
  alarm[0] = kTurn;
  position += static_cast<int>(e.rng().irandom_range(1, 2));
}

void register_menu_buttons() {
  plat::TypeRegistry& r = plat::TypeRegistry::get();
  r.add(btn_menu_item_parent_old::static_type());
  r.add(btn_g1::static_type());
  r.add(btn_g2::static_type());
  r.add(btn_g3::static_type());
  r.add(btn_g4::static_type());
  r.add(btn_g5::static_type());
  r.add(btn_g6::static_type());
  r.add(btn_g7::static_type());
  r.add(btn_g8::static_type());
  r.add(btn_g9::static_type());
  r.add(btn_g10::static_type());
  r.add(btn_g11::static_type());
  r.add(btn_g12::static_type());
  r.add(btn_g13::static_type());
  r.add(btn_g14::static_type());
}
