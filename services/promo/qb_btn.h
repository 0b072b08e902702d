#pragma once
// A button of the promo video: it clicks on press, squashes to 0.95 of its size and
// back, and when the squash ends raises custom event `ev` of the promo controller
// (2 close during the video, 3 close after it, 4 install). While one squashes, the
// others take no press.
#include "shell/touch/mtObj.h"

class qb_btn : public mtObj {
  OBJECT(qb_btn, mtObj)

 public:
  void on_step() override;
  void on_user_event(int n) override;
  void on_draw() override;
  void on_touch_press() override;

  // True while any qb_btn is in its press animation.
  static bool any_pressed();

  std::string sound = "snd_click";
  int ev = 2;
  // The squash, in the fields `btn_squash_start` and `btn_squash_step` work on.
  double btn_pos = 0;  // press animation progress, 0 idle
  double btn_delta_pos = 0.1;
  bool btn_frozen = false;
  double btn_start_x_scale = 1, btn_start_y_scale = 1;
  double btn_end_x_scale = 1, btn_end_y_scale = 1;
};
