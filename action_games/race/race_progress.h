#pragma once
// The progress bar (depth -12) and the paint jar on the bear's back.
#include <vector>

#include "platform/runtime/instance.h"

class race_progress : public plat::Instance {
  OBJECT(race_progress, plat::Instance)

 public:
  static constexpr double kDepth = -12;
  static constexpr double kX = 205, kY = 70;
  int level = 1;              // 1 to 7
  double progress = 0;        // 0 to 1; full at 1 within 1e-5
  std::vector<double> items;  // changes queued for the bar this frame
};

class race_flask : public plat::Instance {
  OBJECT(race_flask, plat::Instance)
};
