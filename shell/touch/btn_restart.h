#pragma once
// A button that restarts the current room.
#include "shell/touch/btn.h"

class btn_restart : public btn {
  OBJECT(btn_restart, btn)

 public:
  void on_create() override;
  void on_user_event(int n) override;
};
