#pragma once
// Small routines every scene of the shorts uses, kept here so that no scene copies them.
#include <string>
#include <vector>

#include "platform/particles/particles.h"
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

// A particle type of the shorts' bursts (sparkles, foam): a built-in shape, its sizes,
// one to three colours over its life, its life in frames and its speed; it flies any
// way (0 to 360 degrees) without gravity, at scale 1 and without turning, opaque unless
// `alphas` gives one to three values, blended normally.
struct ShortParticle {
  plat::ParticleShape shape = plat::ParticleShape::Pixel;
  double size_min = 1, size_max = 1;
  std::vector<plat::Colour> colours{plat::kWhite};
  int life_min = 10, life_max = 10;
  double speed_min = 0, speed_max = 0;
  std::vector<double> alphas;
};
void short_particle_type(plat::ParticleType& type, const ShortParticle& p);

// The emitter's region: the square of ± `half` units round (x, y).
void short_emitter_square(plat::ParticleSystem& system, int emitter, double x, double y, double half);
