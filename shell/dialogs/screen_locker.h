#pragma once
// A dimmer over the whole view that lies above every instance, so it takes every
// press; a press raises custom event `ev` of `obj` when one is set.
#include "shell/touch/mtObj.h"

class screen_locker : public mtObj {
  OBJECT(screen_locker, mtObj)

 public:
  void on_create() override;
  void on_touch_press() override;
  void on_draw() override;

  plat::InstId obj = plat::kNoInstance;  // called on a press; none at creation
  int ev = 0;                            // its custom event
};
