#pragma once
// The translucent drone that follows the finger while a route is drawn (depth -11, at
// most one): it records the route of its drone in 10-px points, collects the parcels of
// the drone's colour, fails on any other and completes at the post office. After a cut
// it waits at the last right parcel, where a press draws on. Its removal marks every
// parcel not collected.
#include "shell/touch/mtObj.h"

class drone;

class phantom_drone : public mtObj {
  OBJECT(phantom_drone, mtObj)

 public:
  static constexpr double kDepth = -11;
  static constexpr double kStep = 10;

  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_touch_press() override;
  void on_global_release() override;

  // Takes a press (its own or a parcel's) and draws on from its last point.
  void resume();
  // The finger that draws: the drone's, its own, or the one a parcel hands over.
  void finger(double& fx, double& fy) const;
  drone* owner() const;

  plat::InstId parent = plat::kNoInstance;
  int color = 0;
  double _dist = kStep;
  double pre_x = 0, pre_y = 0;
  plat::InstId last_box_id = plat::kNoInstance;
  double sprite_radius = 44;
};
