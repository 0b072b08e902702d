#pragma once
// The wardrobe button that opens the outfit cabinet's drawer (frame 0 shut, 1 open).
// It stands at depth -10 until pressed; while the drawer is open it keeps its placed
// depth, above the veil.
#include "shell/touch/mtObj.h"

class pombly_open_outfit_button : public mtObj {
  OBJECT(pombly_open_outfit_button, mtObj)

 public:
  static constexpr double kRestDepth = -10;

  void on_create() override;
  void on_touch_press() override;

  double placed_depth = 0;
};
