/*
 * Adds the gate's object types to the type registry and, if the engine finds rm_age_input, gives
 * that room a creation hook.
 */
#include "front_end/age_gate/age_gate_register.h"

#include "front_end/age_gate/age_input_confirm.h"
#include "front_end/age_gate/age_input_controller.h"
#include "front_end/age_gate/age_input_link.h"
#include "front_end/age_gate/age_input_list.h"
#include "front_end/age_gate/age_input_window.h"
#include "platform/runtime/engine.h"
#include "shell/view/setup_view.h"

void register_age_gate(plat::Engine& engine) {
  for (const plat::ObjectType* t : {&age_input_controller::static_type(), &age_input_window::static_type(),
                                    &age_input_confirm::static_type(), &age_input_link::static_type(),
                                    &age_input_list::static_type(), &age_input_btn::static_type()}) {
    plat::TypeRegistry::get().add(*t);
  }
  if (plat::RoomDef* room = engine.find_room("rm_age_input")) {
    room->on_create([] {
      setup_view();
      // Comes after setup_view() because the window reads view_globals() as it is created. The
      // window makes Confirm and the link itself.
      plat::eng().create<age_input_window>(512, 287, -1);
    });
  }
}
