#pragma once
// The gallery button of the colouring book. Its action (custom event 15) marks
// the exit for the analytics and opens the gallery, after an interstitial when
// one is due.
#include "shell/touch/button_parent.h"

class gallery : public button_parent {
  OBJECT(gallery, button_parent)

 public:
  static constexpr double kDepth = -1000;

  void on_create() override;
  void on_user_event(int n) override;
};
