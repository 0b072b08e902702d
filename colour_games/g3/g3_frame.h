#pragma once
// A frame of the ocean game: the outline of the task's creature in one colour. It
// fades in and waits for the creature of its colour.
#include <string>

#include "platform/runtime/instance.h"

class g3_frame : public plat::Instance {
  OBJECT(g3_frame, plat::Instance)

 public:
  static constexpr double kFadeIn = 0.05;  // alpha per frame

  void on_create() override;
  void on_step() override;

  std::string color;  // the colour's name ("gray", "lightblue", ...)
  bool sel = false;   // holds its creature
};

// Alpha at 1 within the frame-stepping tolerance: twenty steps of 0.05 fall a hair short.
bool g3_opaque(const plat::Instance& inst);
