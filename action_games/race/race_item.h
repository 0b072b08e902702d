#pragma once
// Paint bottles (depth -7 on the road) and the paint drops a bump throws.
//
// race_item: bobs in place until the bear's pick point (bear x, bear y - 40) comes within
// 150, then is drawn in, 1 / `n` of the way each frame; within 50 it is collected into
// the bar and the jar. A finish bottle flies 12 frames to its place on the rainbow's arc
// and bursts into 10 splashes there. Its frame is the band colour of its level.
// race_drop: flies off along `race_drop_curve` and fades.
#include "platform/runtime/instance.h"

class race_item : public plat::Instance {
  OBJECT(race_item, plat::Instance)

 public:
  static constexpr double kDepth = -7;
  static constexpr double kDrawFrom = 150, kCollectAt = 50, kPickLift = 40;
  static constexpr int kFinishFlight = 12, kSplashes = 10;

  void on_create() override;
  void on_step() override;
  void on_draw() override;

  bool pick_able = true;
  bool kabanosi = false;  // being drawn towards the bear
  double n = 20;          // divisor of its approach, down to 1
  double ang = 0;         // bob phase, degrees
  bool finish = false;
  double delta_x = 0, delta_y = 0;  // from the arc's point to its start
  int count = 0;
  plat::InstId finish_id = plat::kNoInstance;  // the rainbow it splashes into

 private:
  void collect();
};

class race_drop : public plat::Instance {
  OBJECT(race_drop, plat::Instance)

 public:
  static constexpr double kDepth = -11;
  void on_create() override;
  void on_step() override;

  bool disappear = true;
  bool drop_fly = true;
  double t = 0;
  double accelerator = 0;  // sideways factor, -5 to 5
};

// The jar's fill step (0 to 5) for a bar value.
int race_jar_fill(double v);
// The bar's value with its change in flight, as the jar judges it.
double race_bar_outlook();
// The band colour of the current level (7 - level).
int race_band_colour();
