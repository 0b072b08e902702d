#pragma once
// Keeps the screen awake while the child touches it: power saving comes back after
// 120 s without a finger going down or being lifted.
#include "shell/touch/mtObj.h"

class power_save : public mtObj {
  OBJECT(power_save, mtObj)

 public:
  void on_create() override;
  void on_global_press() override { user_event(0); }
  void on_global_release() override { user_event(0); }
  void on_user_event(int n) override;
  void on_timer(int n) override;
};
