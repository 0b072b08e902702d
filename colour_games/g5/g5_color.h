#pragma once
// The palette's swatches. A press picks the swatch's colour and says its name;
// the chosen one wears the mark `spr_sel`.
//
// g5_color       image `spr_g5_col` (13 frames in table order), frame = its
// table row. rainbow_color  picks the random colour (999); no layout makes it
// yet.
#include "shell/touch/mtObj.h"

class g5_color : public mtObj {
  OBJECT(g5_color, mtObj)

 public:
  void on_create() override;
  void on_touch_press() override;
  void on_draw() override;
};

class rainbow_color : public mtObj {
  OBJECT(rainbow_color, mtObj)

 public:
  static constexpr int kRandom = 999;  // get_colored's random mode

  void on_create() override;
  void on_touch_press() override;
  void on_draw() override;
};

// The selection mark over a swatch at (x, y).
void draw_swatch_mark(double x, double y);
