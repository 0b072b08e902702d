#pragma once
// The button that acts on press: it clicks at once, squashes to 0.95 of its size and
// back, and raises its action (custom event 15) when the squash ends; meanwhile the
// other buttons of this family take no touches.
#include "shell/touch/mtObj.h"

class btn : public mtObj {
  OBJECT(btn, mtObj)

 public:
  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_room_start() override;
  void on_draw() override;
  void on_touch_press() override;

  // False for buttons that stay pressable while another one animates (the shorts' answers).
  virtual bool frozen_by_others() const { return true; }
  // Starts the squash from the resting size and freezes the button (no sound).
  void start_squash();

  double btn_pos = 0;          // press animation progress, 0 resting, up to 1
  double btn_delta_pos = 0.1;  // progress per frame
  bool btn_frozen = false;
  double btn_start_x_scale = 0, btn_start_y_scale = 0;
  double btn_end_x_scale = 0, btn_end_y_scale = 0;
  bool btn_auto_align = true;  // re-align to the view's edges at every room start
  int btn_align_type = 0;
};
