#pragma once
// The old main menu's icon-promo controller (ipromo_control.h). Its check also waits
// while a static promo panel is up.
//
// Custom event 0: the tab `ipromo_flag_btn` at the view's left edge with the icon
// `ipromo_old` beside it, unless the network is down or either is already there.
#include "services/promo/ipromo_control.h"

class ipromo_control_old : public ipromo_control {
  OBJECT(ipromo_control_old, ipromo_control)

 public:
  static constexpr double kTouchSide = 130;  // the icon's touch area, px

  void on_create() override;
  void on_user_event(int n) override;

 protected:
  bool show_allowed() override;
  void show() override { user_event(0); }
};
