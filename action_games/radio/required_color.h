#pragma once
// The radio's swatch of the asked colour, in its frame, under a glow that rises and
// falls by 0.04 a frame between 0 and 0.6.
#include "shell/touch/mtObj.h"

class required_color : public mtObj {
  OBJECT(required_color, mtObj)

 public:
  static constexpr double kDepth = -3;
  static constexpr double kGlowStep = 0.04;
  static constexpr double kGlowTop = 0.6;

  void on_create() override;
  void on_step() override;
  void on_draw() override;

  int color = 0x00FF00;
  double glow_alpha = 0;
  bool back = false;  // the glow is fading
};
