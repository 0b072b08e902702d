#pragma once
// The swatch of the task's colour (frame = the task's table row). Custom event
// 15 says the colour's name into `soundPrev`; presses are refused until the
// task's objects take taps (and while there is no object at all).
#include "shell/touch/button_parent.h"

class col_example : public button_parent {
  OBJECT(col_example, button_parent)

 public:
  void on_create() override;
  void on_touch_press() override;
  void on_user_event(int n) override;
};
