#pragma once
#include "platform/runtime/engine.h"

// The language screen: its room's controller and layer, its types by name, and the
// back button's view of a running download.
void register_language(plat::Engine& engine);
