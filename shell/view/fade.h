#pragma once
// The short fade between two rounds: the screen darkens in ten frames, the next round
// starts under full black, and the screen clears again. In the radio's room it stays
// black while the radio's praise voice holds the interstitials.
#include "platform/runtime/instance.h"

class fade : public plat::Instance {
  OBJECT(fade, plat::Instance)

 public:
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui_end() override;

  double alpha = 0;       // blackness, 0 to 1
  bool fade_out = false;  // false while darkening, true while clearing
};
