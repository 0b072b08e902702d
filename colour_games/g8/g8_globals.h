#pragma once
// The laundry's state that outlives one task; it lives for a visit of room_g8.
#include "platform/runtime/engine.h"

struct G8Globals {
  double countMetrica = 0;  // tasks finished since the room was entered; the analytics reads it
};

inline G8Globals& g8_globals() { return plat::eng().global<G8Globals>(); }

// The drum point, where a right garment goes in: left of and above the room centre.
struct DrumPoint {
  double x, y;
};
DrumPoint g8_drum_point();
// The room's centre.
DrumPoint g8_room_centre();
