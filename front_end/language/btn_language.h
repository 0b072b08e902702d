#pragma once
// One language of the list: its name in its own language, a download mark while its
// pack is missing (greyed out offline), the selection mark for the language in force,
// and a blinking halo for a newly offered device language on the first choice.
#include <string>

#include "shell/touch/button_parent.h"

class btn_language : public button_parent {
  OBJECT(btn_language, button_parent)

 public:
  static constexpr double kScale = 0.8;

  void on_create() override;
  void on_destroy() override;
  void on_room_end() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_touch_press() override;
  void on_user_event(int n) override;
  void on_draw() override;

  // The right edge of the drawn button less 29 × scale: where the marks go.
  double mark_x() const;

  std::string language = "xx";
  bool ready_to_use = false;
  bool new_mark = false;  // the device language, newly offered
  bool blink = false;
  double blink_alpha = 1;
  double blink_step = -0.1;
  int name_img = -1;  // the rendered name, owned
};
