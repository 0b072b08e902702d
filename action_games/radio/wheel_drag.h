#pragma once
// The radio's invisible drag strip over the wheel's side of the view (from x 758 to
// the view's right edge, the view's full height). While unlocked a press drags: the
// primary finger's moves turn the wheel and move the needle by a third of the move,
// at most 5 px a frame. After success it only reports presses.
#include "shell/touch/mtObj.h"

class wheel_drag : public mtObj {
  OBJECT(wheel_drag, mtObj)

 public:
  static constexpr double kLeft = 758;
  static constexpr double kDepth = -10;
  static constexpr double kMaxNeedleStep = 5;  // px a frame
  static constexpr double kSwipe = 2;          // px a frame above which a move is a swipe
  static constexpr int kMaxSwipes = 3;         // reported a task

  void on_create() override;
  void on_touch_press() override;
  void on_global_release() override;
  void on_step() override;
  void on_draw() override {}

  // Covers from its x to the view's right edge over the view's full height.
  void fit_to_view();

  bool md = false;        // dragging
  double cur_pos = 0;     // the finger's y at the last frame
  bool lock = false;      // after success until the next task
  int swipe_count = 0;    // swipes reported in this task
  bool swipe_lock = false;  // a swipe was counted for this press
};
