#pragma once
// The progress bar (depth -12, fixed on the screen at (205, 70)) and the paint jar on
// the bear's back.
//
// race_progress: the changes queued in `items` are summed once a frame; a sum that is
// not cut to nothing starts a 20-frame animation on `race_bar_curve` towards the old
// target plus the sum, the value kept within 0 to 1.
// race_flask: the skeleton "spr_race_flask", one fill step at a time towards `fill`;
// skins by the band it pours next. It draws at the end of the room's drawing, at the
// bear's bone "attachment_2_bone".
#include <vector>

#include "platform/runtime/instance.h"

class race_progress : public plat::Instance {
  OBJECT(race_progress, plat::Instance)

 public:
  static constexpr double kDepth = -12;
  static constexpr double kX = 205, kY = 70;
  static constexpr double kCurveSpeed = 0.05;

  void on_create() override;
  void on_step() override;
  void on_end_step() override;
  void on_draw() override;

  int level = 1;              // 1 to 7
  double progress = 0;        // 0 to 1; full at 1 within 1e-5
  std::vector<double> items;  // changes queued for the bar this frame
  double progressStart = 0, pradd = 0;
  bool go = false;
  double curv_pos = 0;
  double curve_speed = kCurveSpeed;
  double bar_width = 0;
};

class race_flask : public plat::Instance {
  OBJECT(race_flask, plat::Instance)

 public:
  static constexpr int kSteps = 5;
  void on_create() override;
  void on_step() override;
  void on_end_step() override;
  void on_animation_end() override;
  void on_draw() override {}
  void on_draw_end() override;

  // Takes skin `index` (0 red to 6 violet).
  void wear(int index);
  // The next step towards `fill` once an animation has ended.
  void decide();

  int fill = 0;  // 0 to 5
  int num = 6;   // skin index

 private:
  // Follows the bear's bone; false when there is none to follow.
  bool follow(double& angle, double& xs, double& ys);
};

// The jar's skins by index.
const char* race_flask_skin(int index);
