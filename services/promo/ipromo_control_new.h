#pragma once
// The new main menu's icon-promo controller, created last by the menu room at
// (0, 0). It shows nothing yet: the icon cross-promotion fills it in.
#include "platform/runtime/instance.h"

class ipromo_control_new : public plat::Instance {
  OBJECT(ipromo_control_new, plat::Instance)
};
