#pragma once
// The six obstacles (depth -6) with their pieces. Each gets its race colour
// `col` from the controller and then dresses itself in its custom event 0; a
// lit lamp sets `active`.
#include "platform/runtime/instance.h"

#define RACE_OBSTACLE(NAME)                         \
  class NAME : public plat::Instance {              \
    OBJECT(NAME, plat::Instance)                    \
                                                    \
   public:                                          \
    void on_user_event(int n) override { (void)n; } \
    int col = 0;                                    \
    bool active = false;                            \
  };

RACE_OBSTACLE(race_barrier)
RACE_OBSTACLE(race_barrel)
RACE_OBSTACLE(race_spring)
RACE_OBSTACLE(race_fork)
RACE_OBSTACLE(race_loop)
RACE_OBSTACLE(race_ramp)

#undef RACE_OBSTACLE

constexpr double kRaceObstacleDepth = -6;

// A fragment of a burst barrel.
class race_barrel_part : public plat::Instance {
  OBJECT(race_barrel_part, plat::Instance)
};

// The loop's front half, drawn over the bear.
class race_loop_draw : public plat::Instance {
  OBJECT(race_loop_draw, plat::Instance)
};
