#pragma once
// A connection bar that fills at random up to a point where it gives up and shows the
// no-connection notice instead.
#include "platform/runtime/instance.h"

class fake_progress_bar : public plat::Instance {
  OBJECT(fake_progress_bar, plat::Instance)

 public:
  void on_create() override;
  void on_draw() override;

  double prg = 0;         // fill shown, 0..1
  double target_prg = 0;  // fill at which it gives up
};
