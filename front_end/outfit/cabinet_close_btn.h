#pragma once
// Closes the outfit cabinet's drawer: the drawer and the pieces slide back, the veil
// fades out, the open button shuts, and this button goes.
#include "shell/touch/button_parent.h"

class cabinet_close_btn : public button_parent {
  OBJECT(cabinet_close_btn, button_parent)

 public:
  void on_create() override;
  void on_touch_press() override;
  void on_user_event(int n) override;
};
