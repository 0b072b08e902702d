#pragma once
// 2D physics: one world per room that declares one (RoomDef::world), made when the
// room starts being built and dropped with it at every room change and restart. A
// persistent room that is left keeps its world, unstepped, until it comes back.
//
// Units: room pixels, degrees and seconds (60 frames); each world converts to metres
// with its own scale (px per metre). Rotation is the physics rotation: degrees,
// positive turning clockwise on the screen, the negative of `image_angle`.
//
// Each frame, in the physics phase (after the previous positions are recorded, before
// begin step): the world steps `steps()` times by 1 / (60 × steps) s, then every body
// writes its instance's x, y (the body origin) and image_angle = −rotation, then
// on_collision() is raised once per touching pair, earlier-created instance first,
// pairs in creation order. While paused nothing steps, syncs or reports.
//
// Bad values (not finite, a position beyond ±1,000,000 px, a size of 0 or less, a
// polygon of fewer than 3 or more than 8 points or not convex) are refused: the call
// returns false, changes nothing and writes one debug line.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/runtime/instance.h"

namespace plat {

class Engine;

struct FixtureDef {
  double density = 0;  // a body whose fixtures all have density 0 is static
  double friction = 0.2;
  double restitution = 0;
  // One positive group always collides with itself, one negative group never; 0 none.
  int group = 0;
  // Reports overlaps to overlaps_at(), takes no part in collisions, gets no contact.
  bool sensor = false;
};

struct PhysPoint {
  double x = 0, y = 0;
};

class PhysicsWorld {
 public:
  PhysicsWorld(double gravity_x, double gravity_y, double scale);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  double scale() const;
  // Steps per frame (1 to 16), 1 by default.
  int steps() const;
  bool set_steps(int n);
  void pause();
  void resume();
  bool paused() const;
  // Bodies in the world, static ones included.
  std::size_t body_count() const;

  // The first instance of `kind` or its children (in creation order) with an enabled,
  // non-sensor fixture that the tester's fixtures would overlap with its origin at
  // (x, y) and its own rotation. Exact shapes; moves nothing, raises nothing; the
  // tester itself, inactive and destroyed instances never count.
  Instance* overlaps_at(const Instance& tester, double x, double y, const ObjectType& kind) const;

  // The physics phase (installed by install_physics).
  void frame();

  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// The current room's world; nullptr when it has none.
PhysicsWorld* physics();
// Makes and drops the rooms' worlds and steps them; once per engine, before its first room.
void install_physics(Engine& e);

// --- Fixtures. The first one gives the instance its body, its origin at the instance's
// position and its rotation −image_angle; offsets and points are room px relative to
// the origin, in the body's own frame. Several fixtures make a concave shape. ---
bool add_box_fixture(Instance& inst, double w, double h, double cx, double cy, const FixtureDef& def = {});
bool add_circle_fixture(Instance& inst, double r, double cx, double cy, const FixtureDef& def = {});
// A convex polygon of 3 to 8 points, in either winding.
bool add_polygon_fixture(Instance& inst, const std::vector<PhysPoint>& points, const FixtureDef& def = {});
// A box the size of the instance's image at its current scale, covering the image
// where it is drawn about its origin.
bool add_image_box_fixture(Instance& inst, const FixtureDef& def = {});

// --- The instance's body. Without a body, reads give 0 (false) and writes return false. ---
bool has_body(const Instance& inst);
// Enabled in the world: false while its instance is inactive or once it is destroyed.
bool body_in_world(const Instance& inst);
bool set_body_damping(Instance& inst, double linear, double angular);
// Continuous collision against other moving bodies (fast balls).
bool set_body_bullet(Instance& inst, bool on);
bool body_awake(const Instance& inst);
bool set_body_awake(Instance& inst, bool on);
// Density × area in square metres at the world's scale.
double body_mass(const Instance& inst);
// At the centre of mass; the speed changes by impulse / mass px/s.
bool apply_body_impulse(Instance& inst, double ix, double iy);
// Linear velocity in px/s; angular velocity in degrees/s, positive clockwise on screen.
double body_velocity_x(const Instance& inst);
double body_velocity_y(const Instance& inst);
bool set_body_velocity(Instance& inst, double vx, double vy);
double body_angular_velocity(const Instance& inst);
bool set_body_angular_velocity(Instance& inst, double deg_per_s);
// Position (the body origin, room px) and rotation. Setting them moves the body and the
// instance together; a rotation set reads back as given (any size) until the body turns.
double body_x(const Instance& inst);
double body_y(const Instance& inst);
bool set_body_position(Instance& inst, double x, double y);
double body_rotation(const Instance& inst);
bool set_body_rotation(Instance& inst, double degrees);

}  // namespace plat
