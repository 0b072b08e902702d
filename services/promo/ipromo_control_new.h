#pragma once
// The new main menu's icon-promo controller (ipromo_control.h): its check shows
// `ipromo_new` at the view's upper right.
#include "services/promo/ipromo_control.h"

class ipromo_control_new : public ipromo_control {
  OBJECT(ipromo_control_new, ipromo_control)

 public:
  void on_create() override;

 protected:
  void show() override;
};
