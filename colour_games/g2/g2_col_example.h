#pragma once
// The colour sample at the top of the task. Its creation asks for the picture of the
// level's colour (dropped while another line plays) and reports the task shown; a
// tap says the colour's name. Frame: the colour's table row.
#include "shell/touch/button_parent.h"

class g2_col_example : public button_parent {
  OBJECT(g2_col_example, button_parent)

 public:
  static constexpr const char* kImage = "spr_g2_col_example";

  void on_create() override;
  void on_touch_press() override;
  void on_user_event(int n) override;
};
