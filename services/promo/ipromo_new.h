#pragma once
// The new main menu's promo icon: the skeleton spr_ipromo_new (slot "icon") at half
// size. It flies in to `target_x` ("0_action_0"), loops "0_action_0_" for its display
// time and flies back out ("0_action_1"); a tap opens the promo's link and leaves it.
//
// Timer 1: the display time is over: fly out.
// Timer 2: 5 s after creation, then every 10 s: a promo no longer valid fades out.
// Removal (also at room end): its icon image is deleted and the controller waits
// `time_pause` before its next check.
#include <string>

#include "shell/touch/mtObj.h"

class ipromo_new : public mtObj {
  OBJECT(ipromo_new, mtObj)

 public:
  static constexpr int kFirstValidityCheck = 5 * 60;
  static constexpr int kValidityCheck = 10 * 60;

  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_animation_end() override;
  void on_timer(int n) override;
  void on_touch_press() override;
  void on_draw() override;
  void on_room_end() override;

  int spr_asset = -1;        // the loaded icon; spr_gear until loaded, -1 when the load failed
  int time_life = 5 * 60;    // frames shown
  int time_pause = 10 * 60;  // frames the controller waits once it is gone
  std::string url;
  double target_x = 0;
  bool destroy = false;      // fading out
};
