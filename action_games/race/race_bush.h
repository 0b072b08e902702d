#pragma once
// A bush by the road: roadside bushes behind it (depth -1), grass bushes in
// front (-11). At creation a random scale 0.6 to 1.2, mirrored at even chance.
#include "platform/runtime/instance.h"

class race_bush : public plat::Instance {
  OBJECT(race_bush, plat::Instance)

 public:
  static constexpr double kRoadDepth = -1, kGrassDepth = -11;
  void on_create() override;
};
