#pragma once
// The lamp before an obstacle (depth -4), of the obstacle's target colour.
#include "platform/runtime/instance.h"

class race_col_checker : public plat::Instance {
  OBJECT(race_col_checker, plat::Instance)

 public:
  static constexpr double kDepth = -4;
  int color = 0;                             // race colour
  plat::InstId creator = plat::kNoInstance;  // the obstacle it activates
};
