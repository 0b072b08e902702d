#pragma once
// A brush stroke over a tapped card: the colour games' brush skeleton plays
// "action_3" once in the card's skin and goes at the animation's end. Without the
// skeleton it goes at its first step.
#include <string>

#include "platform/runtime/instance.h"

class g2_brush : public plat::Instance {
  OBJECT(g2_brush, plat::Instance)

 public:
  static constexpr const char* kSkeleton = "spr_brush";
  static constexpr const char* kAnimation = "action_3";

  // Set skin before this runs.
  void on_create() override;
  void on_step() override;
  void on_animation_end() override;

  std::string skin = "white";
};
