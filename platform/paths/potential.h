#pragma once
// Potential-field steps and route planning around every instance of an obstacle
// object (and its children), tested with the planning instance's own mask placed
// ahead of it. Distances in room units, angles in degrees counter-clockwise (y down).
//
// One step: a goal within one step is moved onto and counts as reached. Otherwise the
// direction straight at the goal is tried first, then directions turned 5, 10, ...
// degrees alternately to either side, as long as they stay within the maximum turn of
// the current heading; a direction is free when the mask placed 1..look-ahead steps
// along it meets no obstacle. The free direction nearest the goal's is taken for one
// step; when none is free the heading turns on the spot by the maximum turn.
#include "platform/runtime/instance.h"

namespace plat {

struct PotentialSettings {
  double max_turn = 60;    // degrees per step
  double turn_step = 5;    // degrees between tried directions
  int look_ahead = 3;      // steps tested ahead
  bool turn_on_spot = true;
};

// Moves the instance one step toward the goal (x, y and `direction` change); true when
// it is on the goal.
bool potential_step(Instance& self, double gx, double gy, double step, const ObjectType& obstacle,
                    const PotentialSettings& s = {});

// Plans from the instance's position to the goal into `path` (cleared first; starts with
// the instance's position, ends on the goal). The route starts heading at the goal and
// fails once its length passes `factor` times the straight distance, or when the
// instance is boxed in (or may not turn on the spot). The instance does not move; a
// failed plan leaves the path empty.
bool potential_path(int path, const Instance& self, double gx, double gy, double step, double factor,
                    const ObjectType& obstacle, const PotentialSettings& s = {});

}  // namespace plat
