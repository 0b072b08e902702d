#pragma once
// Particle systems. A system belongs to an instance (a ParticleSystem member) and goes
// with it: when the instance is destroyed (at once: it stops and draws no more) and
// when a room change drops it. It advances one step per frame in the particles phase
// (after paths, before animation) and draws in the room drawing at its depth among
// the instances (equal depths in creation order), in room coordinates, both only
// while its owner is active in the current room: a room kept for later freezes it.
//
// A particle type is a built-in shape or an image plus the values below. Every value
// is drawn when a particle is born, increments and colours included, from the
// engine's generator: a type changed later changes later particles only.
//
// Units: px per frame, degrees counter-clockwise with y down (90 is up), frames.
// Speed and size never go below 0. A wiggle w adds w × sin θ to its value each frame
// (not accumulated); θ starts at a random angle at birth and advances 2π/15 per
// frame. Colours mix per red, green and blue channel over the life: one colour holds,
// two go from birth to death, three from birth through mid-life to death (alphas the
// same); a particle of life L is born at age 0 and shows its death values at age
// L − 1. Alpha is clamped to 0..1 only when drawn.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/graphics.h"
#include "platform/runtime/instance.h"

namespace plat {

// Pixel is 1 × 1; the others are 64 × 64, white with alpha, made in code.
enum class ParticleShape { Pixel, Disk, Sphere, Flare, Ring };
// The shapes by the numbers the shorts give them: 0 pixel, 7 sphere, 8 flare.
std::optional<ParticleShape> particle_shape_by_number(int n);

// Which frame of an image a particle shows.
enum class ParticleFrames { Random, First, Animated };

class ParticleType {
 public:
  ParticleType();
  ~ParticleType();
  ParticleType(ParticleType&&) noexcept;
  ParticleType& operator=(ParticleType&&) noexcept;
  ParticleType(const ParticleType&) = delete;
  ParticleType& operator=(const ParticleType&) = delete;

  void set_shape(ParticleShape s);
  // Drawn about the image's origin.
  void set_image(int image, ParticleFrames frames);
  // The size multiplies the shape or image.
  void set_size(double min, double max, double increment = 0, double wiggle = 0);
  void set_scale(double x, double y);
  void set_colour(Colour c);
  void set_colour(Colour birth, Colour death);
  void set_colour(Colour birth, Colour mid, Colour death);
  void set_alpha(double a);
  void set_alpha(double birth, double death);
  void set_alpha(double birth, double mid, double death);
  void set_speed(double min, double max, double increment = 0, double wiggle = 0);
  void set_direction(double min, double max, double increment = 0, double wiggle = 0);
  // Added to the motion every frame, px per frame, toward `direction` (270 down).
  void set_gravity(double amount, double direction);
  void set_orientation(double min, double max, double increment = 0, double wiggle = 0, bool relative = false);
  // Frames, both included.
  void set_life(int min, int max);
  void set_additive(bool on);
  // At its death a particle gives `n` particles of `other` at its place (other's values
  // when it dies); nothing once `other` is gone.
  void set_death(int n, const ParticleType& other);

  struct Data;
  std::shared_ptr<Data> data() const { return d_; }

 private:
  std::shared_ptr<Data> d_;
};

enum class EmitterShape { Rectangle, Ellipse };
// Gaussian: each axis on a normal curve around the centre, σ a third of the half-extent,
// kept inside the region.
enum class EmitterDistribution { Linear, Gaussian };

// What a test or a benchmark reads of a live particle.
struct ParticleView {
  double x = 0, y = 0;
  double size = 0, angle = 0, speed = 0, direction = 0;
  Colour colour = kWhite;
  double alpha = 1;
  int age = 0, life = 0;
  int image = -1, frame = 0;
};

class ParticleSystem {
 public:
  ParticleSystem();  // none yet
  ParticleSystem(Instance& owner, double depth);
  ~ParticleSystem();
  ParticleSystem(ParticleSystem&&) noexcept;
  ParticleSystem& operator=(ParticleSystem&&) noexcept;
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  bool exists() const { return s_ != nullptr; }
  // Removes the system and its particles at once.
  void destroy();
  double depth() const;
  void set_depth(double depth);

  // n particles of `type` at a point.
  void burst(const ParticleType& type, double x, double y, int n);
  // Emitters: a region from (x1, y1) to (x2, y2) (a line when y1 = y2). Handles from 0.
  int add_emitter();
  void set_region(int emitter, double x1, double x2, double y1, double y2, EmitterShape shape = EmitterShape::Rectangle,
                  EmitterDistribution dist = EmitterDistribution::Linear);
  void emitter_burst(int emitter, const ParticleType& type, int n);
  // n particles of `type` every frame from the emitter; 0 stops the stream.
  void emitter_stream(int emitter, const ParticleType& type, int n);

  int count() const;
  std::vector<ParticleView> particles() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> s_;
};

// Live particles of every system (tests).
int live_particles();

}  // namespace plat
