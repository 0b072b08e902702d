#include "shorts/register.h"

#include "platform/runtime/engine.h"

void register_shorts(plat::Engine& engine) { (void)engine; }
