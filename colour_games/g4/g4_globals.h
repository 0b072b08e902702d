#pragma once
// The right-colour game's state that outlives one task; it lives for a visit of
// room_g4 (the room's creation code sets it afresh).
#include "platform/runtime/engine.h"

struct G4Globals {
  int previous_picture = -1;  // image of the last task's object; -1 none
  int previous_index = -1;    // colour-table row of the last task's object; -1 none
};

inline G4Globals& g4_globals() { return plat::eng().global<G4Globals>(); }
