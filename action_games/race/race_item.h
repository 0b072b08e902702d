#pragma once
// Paint bottles on the road (depth -7) and the paint drops a bump throws.
#include "platform/runtime/instance.h"

class race_item : public plat::Instance {
  OBJECT(race_item, plat::Instance)

 public:
  static constexpr double kDepth = -7;
  double ang = 0;  // bob phase, degrees
};

class race_drop : public plat::Instance {
  OBJECT(race_drop, plat::Instance)
};
