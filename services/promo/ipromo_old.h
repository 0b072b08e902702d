#pragma once
// The old main menu's promo icon beside the tab `ipromo_flag_btn`: the skeleton
// spr_ipromo_old, set to "idle" and never drawn, gives its touch box; it draws the
// promo's icon (spr_gear when there is none) at half size, bobbing with the tab.
//
// Timer 2: 5 s after creation, then every 10 s: a promo no longer valid fades out.
// Removal (also at room end): its icon image is deleted, the tab goes, and the
// controller waits `time_pause` before its next check; after a tap, 2 s.
#include <string>

#include "shell/touch/mtObj.h"

class ipromo_old : public mtObj {
  OBJECT(ipromo_old, mtObj)

 public:
  static constexpr double kDepth = -998;
  static constexpr int kAfterTap = 2 * 60;

  void on_create() override;
  void on_destroy() override;
  void on_timer(int n) override;
  void on_touch_press() override;
  void on_draw() override;
  void on_room_end() override;

  // The side of its touch box at scale 1, px.
  double touch_side() const;

  int spr_asset = -1;
  int time_pause = 10 * 60;
  std::string url;
  bool destroy = false;
};
