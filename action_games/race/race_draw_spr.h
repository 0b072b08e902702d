#pragma once
// An image holder without behaviour of its own; the image it holds was loaded
// for it, and it deletes it when it goes.
#include "platform/runtime/instance.h"

class race_draw_spr : public plat::Instance {
  OBJECT(race_draw_spr, plat::Instance)

 public:
  ~race_draw_spr() override;
};
