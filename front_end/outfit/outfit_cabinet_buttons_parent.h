#pragma once
// The drawer's two arrows, which scroll through the outfits (wrapping at both ends).
// They ride on the drawer at the offset they have once placed.
#include <string>

#include "shell/touch/button_parent.h"

class outfit_cabinet_buttons_parent : public button_parent {
  OBJECT(outfit_cabinet_buttons_parent, button_parent)

 public:
  static constexpr double kStep = 323;

  void on_create() override;
  void on_touch_press() override;
  void on_user_event(int n) override;

  // Takes the offset to the drawer from where it stands now.
  void take_offset();

  std::string direction;
  double offset_x = 0, offset_y = 0;
  int position = 0;
  int largest = 5;
};

class outfit_arrow_left : public outfit_cabinet_buttons_parent {
  OBJECT(outfit_arrow_left, outfit_cabinet_buttons_parent)

 public:
  void on_create() override;
};

class outfit_arrow_right : public outfit_cabinet_buttons_parent {
  OBJECT(outfit_arrow_right, outfit_cabinet_buttons_parent)

 public:
  void on_create() override;
};
