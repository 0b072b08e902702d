#pragma once
// The next-picture button: the arrow, mirrored to point right, fading in. Every
// press marks the exit for the analytics; the action (custom event 15) opens a
// picture not yet painted (any picture when all are), after an interstitial
// when one is due.
#include <vector>

#include "shell/touch/button_parent.h"

class btn_next : public button_parent {
  OBJECT(btn_next, button_parent)

 public:
  static constexpr double kDepth = -9000;

  void on_create() override;
  void on_step() override;
  void on_touch_press() override;
  void on_user_event(int n) override;
};

// The pictures 0 to 19 without a saved "colN.png".
std::vector<int> g5_unpainted();
