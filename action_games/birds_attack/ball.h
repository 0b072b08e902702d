#pragma once
// A shot ball: a circle body with continuous collision that flies under the world's
// gravity, leaves a trail of dots until it first touches something, and goes when it
// sleeps, rests 4 s after a contact, or leaves the screen.
//
// Timer 0: the 4 s of rest are over.
#include "platform/runtime/instance.h"

class ball : public plat::Instance {
  OBJECT(ball, plat::Instance)

 public:
  static constexpr double kRadius = 20;    // px
  static constexpr double kDensity = 1.05;  // about 2.1 in mass at 25 px/m
  static constexpr int kRestFrames = 4 * 60;

  void on_create() override;
  void on_step() override;
  void on_end_step() override;
  void on_timer(int n) override;
  void on_collision(plat::Instance& other) override;
  void on_draw() override;
  void on_destroy() override;

  // A contact with a floor (0), a block (1) or a target (2); the block and the target
  // call it too, so it holds whichever side the contact reached first.
  void touch(int kind);

  double color = 0;
  bool touched = false;
  bool touched_block = false;
  bool trail = true;
  bool marked = false;
  double mark_x = 0, mark_y = 0;
  double hspeed_now = 0;
  int lock = 0;
  bool resting = false;  // the 4-s timer runs
};
