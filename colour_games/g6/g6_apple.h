#pragma once
// An apple of a feed-the-animals task, hanging on its spot of the tree; its frame is its
// colour (short-list index). Dragged to the animal of its colour it is eaten at once,
// before the finger lifts; let go anywhere else it flies home and the animal shakes its
// head. It hears every release of the room (global touch).
//
// Timers: 0 lets apples be taken again 7 frames after a release.
#include "shell/touch/draggable_parent.h"

class g6_apple : public draggable_parent {
  OBJECT(g6_apple, draggable_parent)

 public:
  static constexpr double kRestDepth = -10;   // behind the animal
  static constexpr double kHeldDepth = -100;  // in front of it
  static constexpr double kFadeIn = 0.1;
  static constexpr double kEatDistance = 150;  // from the animal's feet
  static constexpr double kFlightSpeed = 3200;  // home in the next frame
  static constexpr double kBottomKeep = 100;    // clear of the view's bottom edge
  static constexpr int kReleaseLock = 7;

  ~g6_apple() override;
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_touch_press() override;
  void on_global_release() override;
  void on_path_end() override;

  bool flying() const { return flight_ != -1; }

  bool tap = false;  // this is the apple being held
  double spot_x = 0, spot_y = 0;

 private:
  void keep_in_view();
  void free_flight();
  int flight_ = -1;  // path home; -1 none
};
