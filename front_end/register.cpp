#include "front_end/register.h"

#include "platform/runtime/engine.h"

void register_front_end(plat::Engine& engine) { (void)engine; }
