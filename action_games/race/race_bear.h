#pragma once
// The bear on its bike (depth -10), created 200 units left of the controller.
// The road, the scenery and the controller read its x; the ride itself comes
// with the bear's own work.
#include "platform/runtime/instance.h"

class race_bear : public plat::Instance {
  OBJECT(race_bear, plat::Instance)

 public:
  static constexpr double kDepth = -10;
  int color = 0;  // race colour of the headlight
};
