#include "services/promo/register.h"

#include "platform/runtime/engine.h"

void register_promo(plat::Engine& engine) { (void)engine; }
