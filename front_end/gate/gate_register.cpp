#include "front_end/gate/gate_register.h"

#include "front_end/gate/background_cap.h"
#include "platform/runtime/engine.h"

void register_gate(plat::Engine& engine) {
  (void)engine;
  // The shell asks whether the gate is up by the panel's name.
  plat::TypeRegistry::get().add(background_cap::static_type());
}
