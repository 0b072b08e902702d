#pragma once
// One piece of an outfit in the cabinet (a hat, a dress or shoes of outfit `index`).
// Dragged out of the drawer it brings the rest of its outfit along in a column; dropped
// on the bear it dresses it and is saved as the chosen outfit.
#include "shell/touch/mtObj.h"

class outfit : public mtObj {
  OBJECT(outfit, mtObj)

 public:
  // The rows' y.
  static constexpr double kHatY = 172, kDressY = 273, kShoesY = 487;

  void on_create() override;
  void on_step() override;
  void on_end_step() override;
  void on_draw() override;
  void on_touch_press() override;
  void on_global_release() override;

  static bool any_dragged();

  int index = 0;  // the outfit, the row image's frame
  bool is_dress = false, is_hat = false;
  double row_y = 0;  // the row's y; with the creation x, the creation position
  double create_x = 0;
  double target_x = 0, slot_x = 0;
  bool in_use = false, dragged = false, carried = false;
  double carry_offset = 0;
  int drag_finger = -1;
};
