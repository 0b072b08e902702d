#pragma once
// The object of a right-colour task: a picture of a thing in one colour, its frame
// the colour's table row. It comes with an appearing sound, fades in from alpha -0.5
// (opaque 15 frames later; the buttons refuse presses until then) and, on its timer,
// takes the colour of one of the three buttons, never the previous task's colour.
//
// Timers: 0 (4 frames after the task start) picks the colour, swaps in the jeans for
// blue octopus-set pictures in Italian and publishes the right button for the hint.
#include "platform/runtime/instance.h"

class g4_obj : public plat::Instance {
  OBJECT(g4_obj, plat::Instance)

 public:
  static constexpr double kFadeIn = 0.1;         // alpha per frame
  static constexpr int kHintDelay = 10 * 60;      // frames until the idle hint

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;

  // Alpha at 1 within the frame-stepping tolerance.
  bool opaque() const;
};
