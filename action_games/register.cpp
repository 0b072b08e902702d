#include "action_games/register.h"

#include "platform/runtime/engine.h"

void register_action_games(plat::Engine& engine) { (void)engine; }
