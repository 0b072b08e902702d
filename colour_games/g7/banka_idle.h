#pragma once
// A paint can of the mix-colours game (skeleton "spr_banka_idle", animation "bank"):
// three stand at the right edge each task. The child drags one; less than 200 px from
// the mixing can it is pulled in (a straight flight at 3200 px a frame), and standing on
// the mixing can it pours. A released can that was not pulled in flies home. While the
// mixing can is not in "idle" the cans stand still.
//
// While held, its box (110 px either side of its centre, 82 above and below) is pushed
// out of the banner's corner (ads on) and the back button's corner, and a move past the
// room's edges is undone on that axis.
//
// Timers: 1 ends the start lock (presses are refused for 18 frames after creation).
#include "shell/touch/draggable_parent.h"

class banka;

class banka_idle : public draggable_parent {
  OBJECT(banka_idle, draggable_parent)

 public:
  static constexpr double kDepth = -1000;
  static constexpr double kHeldDepth = -4000;
  static constexpr double kPulledDepth = -2000;
  static constexpr double kFlyingHomeDepth = -1900;
  static constexpr double kDroppedDepth = -2100;  // released while pulled in
  static constexpr double kHomeDepth = -1300;
  static constexpr double kPullRadius = 200;    // room units from the mixing can
  static constexpr double kFlightSpeed = 3200;  // room units per frame
  static constexpr double kHalfWidth = 110, kHalfHeight = 82;  // the box kept clear, room units
  static constexpr int kLockFrames = 18;
  static constexpr int kHintDelay = 10 * 60;    // frames until the idle hint

  ~banka_idle() override;
  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_touch_press() override;
  void on_global_release() override;
  void on_path_end() override;

  // Its colour (a table value), shown in "col_2_1" and "col_2_3".
  void set_colour(int colour);

  int col = 0;
  bool pulled = false;    // pulled in by the mixing can
  bool may_pull = false;  // may be pulled in: set by a press, cleared when sent home
  bool locked = true;     // the start lock

 private:
  void pour(banka& b);
  void send_home();
  void fly_to(double tx, double ty);
  void free_flight();
  void keep_clear();

  int flight_ = -1;  // path of the current flight
};
