#pragma once
// The static promo panel's pull-out tab (image spr_spromo_flag) at the panel's right
// edge: a tap opens or closes the panel, which follows the tab.
#include "shell/touch/btn.h"

class spromo_flag : public btn {
  OBJECT(spromo_flag, btn)

 public:
  void on_create() override;
  void on_step() override;
  void on_touch_press() override;
  void on_user_event(int n) override;

  bool show = false;  // the panel is wanted open
  double show_x = 0;  // x of the open position; set by the panel
};
