#pragma once
// The persistent idle-hint controller. Timer 0 is the wait before the next hint
// (frames; games arm it, -1 cancels); when it fires `help` is set, and in its next
// step the controller places the hint by the current room's row (hint_rules.h).
// Outside the main menu in force a press anywhere removes every hand and cancels the
// wait, and the release arms the next hint 8 s later. While the celebration stands
// there is no hint at all.
#include "platform/runtime/instance.h"
#include "shell/touch/mtObj.h"

class hand_help;

class controller_hand_help : public mtObj {
  OBJECT(controller_hand_help, mtObj)

 public:
  static constexpr int kReleaseDelay = 8 * 60;  // frames from a release to the next hint

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_global_press() override;
  void on_global_release() override;
  void on_room_end() override;

  // A hint hand at (x, y), above everything.
  hand_help* create_hand(double x, double y);

  plat::InstId target = plat::kNoInstance;  // the radio game's choice of what to hint at
};
