#pragma once
// A brush stroke over an object at its first tap: the skeleton "spr_brush"
// plays "action_3" once in the skin of the task's colour (color_for_brush(g1))
// and goes at the animation's end. Without the skeleton it goes at its first
// step.
#include "platform/runtime/instance.h"

class g1_brush : public plat::Instance {
  OBJECT(g1_brush, plat::Instance)

 public:
  static constexpr const char* kSkeleton = "spr_brush";
  static constexpr const char* kAnimation = "action_3";

  void on_create() override;
  void on_step() override;
  void on_animation_end() override;
};
