#pragma once
// A parcel on its little cloud (depth -3): its type chooses the image "spr_box_" + type,
// frame 0 tinted with its colour, frame 1 drawn over it untinted; the cloud stays at its
// start. A route that touches it marks it `collected` (alpha 0.5). Taken by its drone it
// shrinks by 0.2 a frame and goes. A press on it, while it is the waiting phantom's last
// parcel, draws the route on from there.
#include "shell/touch/mtObj.h"

class box : public mtObj {
  OBJECT(box, mtObj)

 public:
  static constexpr double kDepth = -3;
  static constexpr double kShrink = 0.2;

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_touch_press() override;
  void on_global_release() override;

  void set_collected(bool on);

  int box_type = 0;    // 0-2
  int color = 0;       // task row
  int color_blend = 0xFFFFFF;
  bool collected = false;
  bool consume = false;  // its drone takes it
  bool taken = false;    // a drone flies to it or has it: never fetched twice
  bool md = false;       // its finger draws the route on
};
