#pragma once
// The notes that pour out of the tuned radio: one particle system at depth -9 with one
// emitter over an ellipse of 60 px around it.
#include "platform/particles/particles.h"
#include "platform/runtime/instance.h"

class note_emitter : public plat::Instance {
  OBJECT(note_emitter, plat::Instance)

 public:
  static constexpr double kDepth = -9;
  static constexpr double kRadius = 60;

  void on_create() override;
  void on_room_end() override;
  void on_draw() override {}

  // One note a frame in `colour`, or none.
  void start(int colour);
  void stop();
  bool streaming() const { return streaming_; }

  plat::ParticleSystem system;
  plat::ParticleType note;

 private:
  int emitter_ = -1;
  bool streaming_ = false;
};
