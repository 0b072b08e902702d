#pragma once
// Small routines every scene of the shorts uses, kept here so that no scene copies them.
#include <string>

#include "platform/runtime/graphics.h"
#include "platform/runtime/instance.h"

// Reals the scenes step and compare are equal within this.
inline constexpr double kShortTolerance = 1e-5;

bool short_real_eq(double a, double b);

// `value` moved by `step` toward `bound`, landing exactly on it once within the
// tolerance (or past it), so a counter stepped by 0.1 stops on 1 and not next to it.
double short_step_real(double value, double step, double bound);

// Flies the piece in a straight line from where it stands to (x, y): a new two-point
// path, both points at `point_factor` percent, followed at `speed` and stopping at its
// end, where the piece gets on_path_end(). The path is freed when the flight ends or
// the piece goes; a new flight replaces the running one.
void short_fly(plat::Instance& inst, double x, double y, double speed, double point_factor);

// Gives every slot whose name begins with `prefix_or_name` (or, `exact`, the one slot of
// that name) the colour at full alpha. Nothing for a piece without a skeleton.
void short_colour_slots(plat::Instance& inst, const std::string& prefix_or_name, plat::Colour colour,
                        bool exact = false);

// Holds the piece on the last frame of `animation` (`from_end` 1; 2 the one before it):
// the runtime reports the end once track 0 has wrapped to its start, so "stops on its
// current frame" means the last frame.
void short_hold_outcome(plat::Instance& inst, const std::string& animation, int from_end = 1);

// The shorts' background music (the voice the room background started) at a gain, at
// once; nothing while it does not play.
void short_music_gain(double gain);
