/*
 * Edits the settings that particles are spawned from. The setters go through edit on the type's
 * Data to reach the ParticleSettings they change, and other types and emitters refer to that Data
 * for death spawns and streams. The one- and two-value colour and alpha setters are built on the
 * three-value ones, so all three slots hold a value.
 */
#include "platform/particles/particles_internal.h"

namespace plat {

// Only 0, 7 and 8 are known; other numbers give nullopt, so the caller has to test the result.
std::optional<ParticleShape> particle_shape_by_number(int n) {
  switch (n) {
    case 0:
      return ParticleShape::Pixel;
    case 7:
      return ParticleShape::Sphere;
    case 8:
      return ParticleShape::Flare;
    default:
      return std::nullopt;
  }
}

ParticleType::ParticleType() : d_(std::make_shared<Data>()) {}
ParticleType::~ParticleType() = default;
// Streams and death links point at the shared Data, not at this object, so they still work after a
// move.
ParticleType::ParticleType(ParticleType&&) noexcept = default;
ParticleType& ParticleType::operator=(ParticleType&&) noexcept = default;

void ParticleType::set_shape(ParticleShape s) {
  ParticleSettings& e = d_->edit();
  e.is_shape = true;
  e.shape = s;
}

void ParticleType::set_image(int image, ParticleFrames frames) {
  ParticleSettings& e = d_->edit();
  e.is_shape = false;
  e.image = image;
  e.frames = frames;
}

void ParticleType::set_size(double min, double max, double increment, double wiggle) {
  d_->edit().size = {min, max, increment, wiggle};
}

void ParticleType::set_scale(double x, double y) {
  ParticleSettings& e = d_->edit();
  e.xscale = x;
  e.yscale = y;
}

void ParticleType::set_colour(Colour c) {
  set_colour(c, c, c);
  // Set after the call above, which leaves the count at 3.
  d_->edit().colours = 1;
}

void ParticleType::set_colour(Colour birth, Colour death) {
  set_colour(birth, death, death);
  d_->edit().colours = 2;
}

void ParticleType::set_colour(Colour birth, Colour mid, Colour death) {
  ParticleSettings& e = d_->edit();
  e.colours = 3;
  e.colour[0] = birth;
  e.colour[1] = mid;
  e.colour[2] = death;
}

void ParticleType::set_alpha(double a) {
  set_alpha(a, a, a);
  d_->edit().alphas = 1;
}

void ParticleType::set_alpha(double birth, double death) {
  set_alpha(birth, death, death);
  d_->edit().alphas = 2;
}

void ParticleType::set_alpha(double birth, double mid, double death) {
  ParticleSettings& e = d_->edit();
  e.alphas = 3;
  e.alpha[0] = birth;
  e.alpha[1] = mid;
  e.alpha[2] = death;
}

void ParticleType::set_speed(double min, double max, double increment, double wiggle) {
  d_->edit().speed = {min, max, increment, wiggle};
}

void ParticleType::set_direction(double min, double max, double increment, double wiggle) {
  d_->edit().direction = {min, max, increment, wiggle};
}

void ParticleType::set_gravity(double amount, double direction) {
  ParticleSettings& e = d_->edit();
  e.gravity = amount;
  e.gravity_direction = direction;
}

void ParticleType::set_orientation(double min, double max, double increment, double wiggle, bool relative) {
  ParticleSettings& e = d_->edit();
  e.orientation = {min, max, increment, wiggle};
  e.relative = relative;
}

void ParticleType::set_life(int min, int max) {
  ParticleSettings& e = d_->edit();
  // Keeps 1 <= life_min <= life_max for the random pick at spawn: (0, -5) becomes 1 to 1 and (10,
  // 4) becomes 10 to 10.
  e.life_min = min < 1 ? 1 : min;
  e.life_max = max < e.life_min ? e.life_min : max;
}

void ParticleType::set_additive(bool on) { d_->edit().additive = on; }

void ParticleType::set_death(int n, const ParticleType& other) {
  ParticleSettings& e = d_->edit();
  e.death_n = n < 0 ? 0 : n;
  // Does not keep the other type alive, so a type may name itself here without holding its own
  // Data forever.
  e.death = other.d_;
}

}  // namespace plat
