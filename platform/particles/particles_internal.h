#pragma once
// Shared by the particle sources.
#include <memory>
#include <vector>

#include "platform/particles/particles.h"

namespace plat {

class Graphics;

struct ParticleRange {
  double min = 0, max = 0, inc = 0, wiggle = 0;
};

// A type's values as a particle saw them at its birth.
struct ParticleSettings {
  bool is_shape = true;
  ParticleShape shape = ParticleShape::Pixel;
  int image = -1;
  ParticleFrames frames = ParticleFrames::First;
  ParticleRange size{1, 1, 0, 0};
  double xscale = 1, yscale = 1;
  int colours = 1;
  Colour colour[3] = {kWhite, kWhite, kWhite};
  int alphas = 1;
  double alpha[3] = {1, 1, 1};
  ParticleRange speed;
  ParticleRange direction;
  double gravity = 0, gravity_direction = 270;
  ParticleRange orientation;
  bool relative = false;
  int life_min = 100, life_max = 100;
  bool additive = false;
  int death_n = 0;
  std::weak_ptr<ParticleType::Data> death;
};

struct ParticleType::Data {
  // Shared with the particles born since the last change; copied on the next change.
  std::shared_ptr<ParticleSettings> s = std::make_shared<ParticleSettings>();
  ParticleSettings& edit() {
    if (s.use_count() > 1) s = std::make_shared<ParticleSettings>(*s);
    return *s;
  }
};

// The built-in shapes' images in a backend, made on first use and never deleted.
int particle_shape_image(Graphics& g, ParticleShape s);

}  // namespace plat
