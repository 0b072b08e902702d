#pragma once
// The bear celebration at the end of a task; while it exists buttons ignore releases.
#include "platform/runtime/instance.h"

class game_over : public plat::Instance {
  OBJECT(game_over, plat::Instance)
};
