#include "colour_games/register.h"

#include "platform/runtime/engine.h"

void register_colour_games(plat::Engine& engine) { (void)engine; }
