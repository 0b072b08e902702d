#pragma once
// The colouring book's state for one opening of a picture (the picture sets it
// afresh).
#include "platform/runtime/engine.h"

struct G5Globals {
  int currentColor = 0;  // colour-table row painted with; 999 a random colour per region
  int prev = -1;         // voice handle of the last swatch's colour name; -1 none
};

inline G5Globals& g5_globals() { return plat::eng().global<G5Globals>(); }
