#pragma once
// The next and previous colour buttons. Custom event 15 steps `g1` by one
// (unwrapped) and stores it, stops what `soundPrev` holds (every playing click
// while it holds the click) and, for next only, the colour's name in `sn5`,
// then enters the game-over cycle at game_over_restart, which starts the new
// task at once or after an interstitial.
#include "shell/touch/button_parent.h"

class btn_nxt : public button_parent {
  OBJECT(btn_nxt, button_parent)

 public:
  void on_create() override;
  void on_user_event(int n) override;
};

class btn_prev : public button_parent {
  OBJECT(btn_prev, button_parent)

 public:
  void on_create() override;
  void on_user_event(int n) override;
};

// One press of next (+1) or previous (-1).
void g1_step_colour(int step);
