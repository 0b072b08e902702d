#include "front_end/register.h"

#include "front_end/gate/gate_register.h"
#include "platform/runtime/engine.h"

void register_front_end(plat::Engine& engine) { register_gate(engine); }
