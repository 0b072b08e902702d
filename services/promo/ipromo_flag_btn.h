#pragma once
// The old main menu's promo tab (image spr_ipromo_flag) at the view's left edge, with
// the icon `ipromo_old` following 67 px to its left. It slides in, bobs with a chime,
// and a tap slides it out to show the icon; a tap while it is out opens the link.
//
// Timer 1: 1 frame after creation: slide in to view_x.
// Timer 10: 30 frames after arriving, then 7 s after each bob: chime and bob once.
// Timer 0: 4 s after sliding out: slide back.
#include "platform/curves/curve.h"
#include "shell/touch/mtObj.h"

class ipromo_flag_btn : public mtObj {
  OBJECT(ipromo_flag_btn, mtObj)

 public:
  static constexpr double kDepth = -999;
  static constexpr double kBobStep = 0.03;   // of the curve per frame
  static constexpr double kBobHeight = 20;   // px at the curve's value 1
  static constexpr int kFirstBob = 30;
  static constexpr int kNextBob = 7 * 60;
  static constexpr int kOutFor = 4 * 60;
  static constexpr const char* kCurve = "sd/ipromo/flag_curve.json";

  ~ipromo_flag_btn() override;
  void on_create() override;
  void on_destroy() override;
  void on_timer(int n) override;
  void on_path_end() override;
  void on_step() override;
  void on_end_step() override;
  void on_touch_press() override;
  void on_draw() override;

  bool to_show = true;       // at the edge, ready to slide out
  bool to_start = false;     // sliding back
  double pos_delta = 130;    // px of a slide
  bool taped_to_open = false;
  double pos = -1;           // the bob's progress 0..1, -1 idle
  double offset = 0;         // the bob's vertical offset, px
  plat::CurveChannel chan;   // the bob: channel "curve1"

 private:
  void slide(double to_x, double speed);
  void free_path();

  int path_ = -1;
};
