#pragma once
// The rainbow finish (depth -2), standing on the fourth piece of a finish
// segment.
#include "platform/runtime/instance.h"

class race_finish : public plat::Instance {
  OBJECT(race_finish, plat::Instance)

 public:
  static constexpr double kDepth = -2;
};
