#pragma once
// Instances following paths, moved in the engine's path phase (after built-in motion,
// before animation). Following is absolute (the instance stands on the path's points)
// and stops at the end: the instance is put on the end point and gets on_path_end()
// in the frame it arrives.
//
// Each frame the instance moves speed × f / 100 room units along the path, f being the
// speed factor (percent) at its position, interpolated between the points. A negative
// speed runs backwards and ends at the start. Changing the speed, the position or the
// path's points takes effect from the next path phase.
#include "platform/runtime/instance.h"

namespace plat {

// Starts following from the path's start; the instance is placed there at once.
// An unknown path stops any following.
void path_start(Instance& inst, int path, double speed);
// Stops where the instance stands; no end event.
void path_end(Instance& inst);
bool path_following(const Instance& inst);
// The path followed, -1 when none.
int path_index(const Instance& inst);
// Position as a fraction of the length (0..1); setting it places the instance there.
double path_position(const Instance& inst);
void set_path_position(Instance& inst, double t);
// Path speed in room units per frame (before the point factors).
double path_speed(const Instance& inst);
void set_path_speed(Instance& inst, double speed);
// Direction of the last move along the path, degrees counter-clockwise (y down);
// also written to the instance's `direction`.
double path_direction(const Instance& inst);

}  // namespace plat
