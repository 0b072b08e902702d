#pragma once
// The mix-colours game's state that lasts for a visit of room_g7 (the room's creation
// code sets it afresh). The task counter `lvl` is the shell's.
#include <array>

#include "platform/runtime/engine.h"

// One recipe as colour values: the colour to make from the first and the second mixed colour.
struct G7Recipe {
  int target = 0;
  int first = 0;
  int second = 0;
};

struct G7Globals {
  int levele = 0;                   // position in the recipe order, 0 to 6 once wrapped
  bool randomize_position = false;  // the next task draws its recipe at random
  std::array<G7Recipe, 7> map_col{};  // recipe n at index n - 1
};

inline G7Globals& g7_globals() { return plat::eng().global<G7Globals>(); }
