#include "front_end/menu_old/menu_pack_hooks.h"

#include "platform/runtime/engine.h"

MenuPackHooks& menu_pack_hooks() { return plat::eng().global<MenuPackHooks>(); }
