#pragma once
// The colour-stage bar at the view's top left: in the levels played in order it
// counts the stage's levels won, in the shuffles the level's targets knocked down.
// Timer 0: a target went in the frame before.
#include "platform/runtime/instance.h"

class g14_progress_bar : public plat::Instance {
  OBJECT(g14_progress_bar, plat::Instance)

 public:
  void on_create() override;
  void on_timer(int n) override;
  void on_draw() override;

  double max_flask = 0;
  int color = 0xFFFFFF;
  double progress = 0;
  double shown = 0;
};
