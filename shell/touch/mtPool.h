#pragma once
// The touch pool: persistent; once per frame, at the start of the frame, it gives
// each finger's press to the topmost enabled touch-aware instance under it, which
// then follows that finger until it is lifted, and sends global presses and
// releases to the instances that ask for them.
#include "platform/runtime/instance.h"

class mtPool : public plat::Instance {
  OBJECT(mtPool, plat::Instance)

 public:
  void on_create() override;
  void on_begin_step() override;

  bool enable = true;  // false: every touch is swallowed
};
