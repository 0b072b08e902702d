#pragma once
// What the race's objects share: the camera corner the bear publishes every
// frame and the race colour index (0 red to 6 violet, in rainbow order).
#include "platform/runtime/engine.h"

constexpr int kRaceColours = 7;

struct RaceGlobals {
  // The camera's top-left corner in room units: 0 when the race starts, written
  // by the bear every frame; the screen-fixed pieces and the shell's race rows
  // read it.
  double cam0x = 0, cam0y = 0;
};

inline RaceGlobals& race_globals() { return plat::eng().global<RaceGlobals>(); }

// A run-time image held under `key` (load_sprite's cache) while it exists; -1
// otherwise.
int race_cached_image(const char* key);
