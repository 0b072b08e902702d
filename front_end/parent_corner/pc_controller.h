#pragma once
// The parent corner's controller. It sets the style values at its creation; at
// timer 0 (the room's second frame) it moves the frame group so the frame
// stands at x 512, then adds the terms-of-use link at (room width / 2, 463).
#include "platform/runtime/instance.h"

class pc_controller : public plat::Instance {
  OBJECT(pc_controller, plat::Instance)

public:
  static constexpr double kFrameX = 512;
  static constexpr double kTermsY = 463;

  void on_create() override;
  void on_timer(int n) override;
  void on_draw() override {}
};
