#pragma once
// The white veil over the view while the outfit cabinet's drawer is open: up to 0.5 in
// ten frames, and once told to fade out, down to 0 in ten, when it puts the open
// button back at its resting depth and goes.
#include "platform/runtime/instance.h"

class outfit_bg_fade : public plat::Instance {
  OBJECT(outfit_bg_fade, plat::Instance)

 public:
  void on_draw() override;

  double alpha = 0;
  bool fading_out = false;
};
