#pragma once
// The colour buttons in the bottom-right corner (depth -20) and the fan that
// holds them.
#include "platform/runtime/instance.h"

class race_btn_mask : public plat::Instance {
  OBJECT(race_btn_mask, plat::Instance)
};

class race_btn : public plat::Instance {
  OBJECT(race_btn, plat::Instance)

 public:
  int color = 0;  // race colour
};
