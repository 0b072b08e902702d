#pragma once
// Shared by the physics sources; the only header that includes Box2D.
#include <box2d/box2d.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/physics.h"

namespace plat {

// An instance's body. Positions and rotations read back exactly as they were last set
// until the body moves: the world's floats would otherwise round them.
class PhysicsBody {
 public:
  PhysicsBody(PhysicsWorld& w, Instance& owner, b2Body* b);
  ~PhysicsBody();
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;

  double x() const;
  double y() const;
  double rotation() const;
  void set_position(double px, double py);
  void set_rotation(double degrees);
  // Takes the body out of the world (the instance is gone or the world is dropped).
  void release();

  PhysicsWorld* world = nullptr;
  Instance* owner = nullptr;
  b2Body* body = nullptr;

 private:
  double ref_x_ = 0, ref_y_ = 0, ref_rot_ = 0;
  b2Vec2 ref_pos_{0, 0};
  float ref_angle_ = 0;
};

struct PhysicsWorld::Impl : b2ContactListener {
  Impl(double gx, double gy, double s);

  void BeginContact(b2Contact* c) override { note(c); }
  void PreSolve(b2Contact* c, const b2Manifold*) override { note(c); }
  void note(b2Contact* c);

  b2World world;
  double scale;
  int steps = 1;
  bool paused = false;
  std::vector<PhysicsBody*> bodies;
  struct Pair {
    InstId a, b;  // a < b: creation order
    Instance* first;
    Instance* second;
  };
  std::vector<Pair> touched;
};

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxCoord = 1'000'000;

inline PhysicsBody* body_of(b2Body* b) { return reinterpret_cast<PhysicsBody*>(b->GetUserData().pointer); }
// One debug line for a refused call.
void refuse(const std::string& why);

}  // namespace plat
