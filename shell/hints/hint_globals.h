#pragma once
// The idle hint's shared state: what a game publishes for the hint and the flag that
// says one is due.
#include "platform/runtime/engine.h"

struct HintGlobals {
  bool help = false;   // a hint is due; the hint controller acts on it in its next step
  double good_x = 0;   // position of the current right answer, room units
  double good_y = 0;
  double img_blend = 0;  // a game's extra datum (ocean: the creature's tint; feeding: the apple's frame)
};

inline HintGlobals& hint_globals() { return plat::eng().global<HintGlobals>(); }
