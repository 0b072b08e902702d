#pragma once
// A seed on the conveyor above the wire. Pressed, it follows the finger (kept
// out of the banner's corner and off the back button); dropped, it is judged at
// the small birds, the beak or elsewhere, and glides back to its place when not
// eaten.
#include "shell/touch/mtObj.h"

class seed : public mtObj {
  OBJECT(seed, mtObj)

 public:
  static constexpr double kDragDepth = -10;
  static constexpr double kSmallBirdReach = 50;
  static constexpr double kBeakReach = 100;
  static constexpr int kMaxPushes = 4000;

  void on_create() override;
  void on_step() override;
  void on_touch_press() override;
  void on_global_release() override;

  int color = 0;
  bool md = false;
  double xx = 0;

 private:
  void follow_finger();
};
