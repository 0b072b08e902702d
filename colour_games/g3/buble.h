#pragma once
// The ocean's bubbles: one particle system just in front of the room background. It
// starts with 25 bubbles over the whole view, then lets one rise from the view's bottom
// edge every 21 frames, and goes at the room's end.
#include "platform/particles/particles.h"
#include "platform/runtime/instance.h"

class buble : public plat::Instance {
  OBJECT(buble, plat::Instance)

 public:
  static constexpr double kDepth = 999;   // the background draws at 1000 here
  static constexpr int kFirstBurst = 25;
  static constexpr int kEvery = 20;       // the counter's top: one bubble every 21 frames

  void on_create() override;
  void on_step() override;
  void on_room_end() override;
  void on_draw() override {}

  int counter = 0;
  plat::ParticleSystem system;

 private:
  plat::ParticleType bubble_;
  int emitter_ = -1;
};
