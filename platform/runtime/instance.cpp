/*
 * Draws an instance, converts its polar motion (speed, direction) to and from horizontal and
 * vertical parts, and keeps object types for lookup by name.
 */
#include "platform/runtime/instance.h"

#include <cmath>

#include "platform/runtime/engine.h"

namespace plat {

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}

const ObjectType& Instance::static_type() {
  static const ObjectType t{"Instance", nullptr, nullptr};
  return t;
}

void Instance::draw_self() {
  if (sprite_index < 0) return;
  eng().gfx().draw_instance(*this);
}

double Instance::hspeed() const { return speed * std::cos(direction * kDegToRad); }
double Instance::vspeed() const { return -speed * std::sin(direction * kDegToRad); }

namespace {
void set_motion(Instance& i, double h, double v) {
  i.speed = std::hypot(h, v);
  // Negating v undoes the y-down axis: h 0, v 3 gives -90, stored as 270. At zero speed the old
  // direction stays.
  if (i.speed > 0) i.direction = std::fmod(std::atan2(-v, h) / kDegToRad + 360.0, 360.0);
}
}  // namespace

void Instance::set_hspeed(double h) { set_motion(*this, h, vspeed()); }
void Instance::set_vspeed(double v) { set_motion(*this, hspeed(), v); }

TypeRegistry& TypeRegistry::get() {
  static TypeRegistry r;
  return r;
}

void TypeRegistry::add(const ObjectType& t) {
  // The first type under a name wins; only its address is kept, so it must outlive later lookups.
  if (!find(t.name)) types_.push_back(&t);
}

const ObjectType* TypeRegistry::find(std::string_view name) const {
  for (const ObjectType* t : types_) {
    if (t->name == name) return t;
  }
  return nullptr;
}

}  // namespace plat
