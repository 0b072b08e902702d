#pragma once
// The age gate's window in `rm_age_input`: the prompt, the year field, and the owner
// of the Confirm button, the privacy link and the wheel of years.
//
// Touch press within the year field (x ± 150, y ± 100): opens the wheel, on the
// chosen age when there is one. Confirm's action (`confirm()`): with a year, passes the
// age to the ad SDK, reports it and leaves for the exit room; without, opens the wheel.
// All audio is paused while the window stands.
#include <string>

#include "platform/runtime/instance.h"
#include "shell/touch/mtObj.h"

class age_input_window : public mtObj {
  OBJECT(age_input_window, mtObj)

 public:
  void on_create() override;
  void on_destroy() override;
  void on_room_end() override;
  void on_step() override;
  void on_draw() override;
  void on_touch_press() override;
  void on_global_release() override;

  // Opens the wheel at the window (on the chosen age after a choice), unless one is open.
  void open_wheel();
  // Confirm's action.
  void confirm();
  // The wheel's OK: `age` whole years.
  void choose(int age);

  bool chosen = false;  // a year was chosen
  int age = 0;          // whole years
  bool held = false;
  double blink = 0;
  double half_w = 150, half_h = 100;  // the year field

 private:
  void release_pieces();
  int prompt_img_ = -1;
  plat::InstId confirm_ = plat::kNoInstance;
  plat::InstId link_ = plat::kNoInstance;
};
