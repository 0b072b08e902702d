/*
 * Gives instances Box2D bodies and fixtures, and converts between room pixels and degrees on one
 * side and metres and radians on the other. The add functions check their input, build a shape in
 * metres and pass it to add_fixture(), which creates the body on first use through body_for(). The
 * remaining functions find the body with live_body() and read or change it. PhysicsBody links
 * instance, body and world, and keeps reference values so that positions and rotations read back
 * as they were set.
 */
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <limits>

#include "platform/physics/physics_internal.h"
#include "platform/runtime/engine.h"

namespace plat {

namespace {

// Radians per degree: multiply to enter Box2D, divide to leave it.
constexpr double kDeg = kPi / 180.0;

bool finite(double v) { return std::isfinite(v); }
bool place_ok(double x, double y) {
  return finite(x) && finite(y) && std::abs(x) <= kMaxCoord && std::abs(y) <= kMaxCoord;
}

// Box2D turns the reduced angle; the given one is kept for reading back.
float reduced_radians(double degrees) { return static_cast<float>(std::fmod(degrees, 360.0) * kDeg); }

// A PhysicsBody outlives its Box2D body once release() has run, so having the pointer is not
// enough; body must be set too.
PhysicsBody* live_body(const Instance& inst) {
  PhysicsBody* b = inst.physics_body.get();
  return b && b->body ? b : nullptr;
}

bool def_ok(const FixtureDef& d, const char* what) {
  if (!finite(d.density) || !finite(d.friction) || !finite(d.restitution) || d.density < 0 || d.friction < 0 ||
      d.restitution < 0) {
    refuse(std::string(what) + " refused: density, friction and restitution must be finite and not negative");
    return false;
  }
  // Box2D stores the group in 16 bits. Without this test 40000 would wrap to -25536 and turn a
  // group that always collides into one that never does.
  if (d.group < std::numeric_limits<int16_t>::min() || d.group > std::numeric_limits<int16_t>::max()) {
    refuse(std::string(what) + " refused: collision group " + std::to_string(d.group) + " out of range");
    return false;
  }
  return true;
}

// The instance's body in the current world, made with its first fixture.
PhysicsBody* body_for(Instance& inst, PhysicsWorld& w, const char* what) {
  // A body counts only if it belongs to the current world. One from another world is not reused: a
  // new body is made and takes its place in inst.physics_body.
  if (PhysicsBody* b = live_body(inst); b && b->world == &w) return b;
  const double rot = -inst.image_angle;
  if (!place_ok(inst.x, inst.y) || !finite(rot)) {
    refuse(std::string(what) + " refused: the instance stands at a bad position or angle");
    return nullptr;
  }
  const double s = w.scale();
  b2BodyDef bd;
  // Starts static; add_fixture() makes it dynamic when the first fixture with density arrives.
  bd.type = b2_staticBody;
  bd.position.Set(float(inst.x / s), float(inst.y / s));
  bd.angle = reduced_radians(rot);
  b2Body* bb = w.impl().world.CreateBody(&bd);
  // The PhysicsBody constructor stores its own address in the Box2D body, so it is built in place
  // and must not be copied or moved.
  inst.physics_body = std::make_shared<PhysicsBody>(w, inst, bb);
  return inst.physics_body.get();
}

// Needs a current world, since w is dereferenced unchecked; the public functions make sure of it
// with world_for() first.
bool add_fixture(Instance& inst, const b2Shape& shape, const FixtureDef& d) {
  PhysicsWorld* w = physics();
  PhysicsBody* b = body_for(inst, *w, "fixture");
  if (!b) return false;
  b2FixtureDef fd;
  fd.shape = &shape;
  fd.density = static_cast<float>(d.density);
  fd.friction = static_cast<float>(d.friction);
  fd.restitution = static_cast<float>(d.restitution);
  fd.isSensor = d.sensor;
  fd.filter.groupIndex = static_cast<int16>(d.group);
  // One fixture with density is enough, and later ones with density 0 do not turn the body static
  // again.
  if (d.density > 0 && b->body->GetType() == b2_staticBody) b->body->SetType(b2_dynamicBody);
  // Box2D clones the shape, so callers can pass one from their stack.
  b->body->CreateFixture(&fd);
  return true;
}

PhysicsWorld* world_for(const char* what) {
  PhysicsWorld* w = physics();
  if (!w) refuse(std::string(what) + " refused: this room has no physics world");
  return w;
}

// Below Box2D's slop a shape cannot collide reliably, and its mass assertions fire.
bool size_ok(double metres) { return metres >= b2_linearSlop; }

}  // namespace

PhysicsBody::PhysicsBody(PhysicsWorld& w, Instance& o, b2Body* b) : world(&w), owner(&o), body(b) {
  // Lets code that is handed a b2Body get back to this object, and through owner to the instance.
  b->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  w.impl().bodies.push_back(this);
  ref_x_ = o.x;
  ref_y_ = o.y;
  ref_rot_ = -o.image_angle;
  // Pairs the instance's double values with what Box2D holds after rounding to float. The getters
  // add only the change since this pair was taken.
  ref_pos_ = b->GetPosition();
  ref_angle_ = b->GetAngle();
}

PhysicsBody::~PhysicsBody() { release(); }

// Takes the body off the world's list before destroying it, so the list holds no entry without a
// body. The cleared pointers make a second call, such as the destructor's, do nothing. The world
// must still exist on the first call.
void PhysicsBody::release() {
  if (!world || !body) return;
  auto& list = world->impl().bodies;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  world->impl().world.DestroyBody(body);
  body = nullptr;
  world = nullptr;
}

// An unmoved body returns exactly the value it was given, free of float rounding. With a reference
// of 100.1 and 32 px per metre, a move of 0.5 m reads as 116.1.
double PhysicsBody::x() const { return ref_x_ + (double(body->GetPosition().x) - ref_pos_.x) * world->scale(); }
double PhysicsBody::y() const { return ref_y_ + (double(body->GetPosition().y) - ref_pos_.y) * world->scale(); }
// Keeps whole turns: set to 725, the body holds 5 degrees, and after turning 10 more this gives
// 735.
double PhysicsBody::rotation() const { return ref_rot_ + (double(body->GetAngle()) - ref_angle_) / kDeg; }

void PhysicsBody::set_position(double px, double py) {
  const double s = world->scale();
  body->SetTransform(b2Vec2(float(px / s), float(py / s)), body->GetAngle());
  // SetTransform() does not wake a sleeping body, which could otherwise hang where it was put.
  if (body->GetType() != b2_staticBody) body->SetAwake(true);
  ref_x_ = px;
  ref_y_ = py;
  // Must follow SetTransform(), so that the reference is the rounded position Box2D really keeps.
  // Taken earlier, the whole jump would be counted again by x() and y().
  ref_pos_ = body->GetPosition();
  owner->x = px;
  owner->y = py;
}

void PhysicsBody::set_rotation(double degrees) {
  body->SetTransform(body->GetPosition(), reduced_radians(degrees));
  if (body->GetType() != b2_staticBody) body->SetAwake(true);
  ref_rot_ = degrees;
  // Read back after the transform for the same reason as the position: rotation() measures from
  // here.
  ref_angle_ = body->GetAngle();
  owner->image_angle = -degrees;
}

bool add_box_fixture(Instance& inst, double w, double h, double cx, double cy, const FixtureDef& def) {
  PhysicsWorld* pw = world_for("box fixture");
  // The tests short-circuit, so a refused call writes one debug line, from whichever check failed
  // first.
  if (!pw || !def_ok(def, "box fixture")) return false;
  // Offset and sum are tested separately: an instance at 200000 with an offset of 900000 passes
  // each limit alone but lands at 1100000 and is refused.
  if (!finite(w) || !finite(h) || w <= 0 || h <= 0 || !place_ok(cx, cy) || !place_ok(inst.x + cx, inst.y + cy)) {
    refuse("box fixture refused: size " + std::to_string(w) + " x " + std::to_string(h) + " at " +
           std::to_string(cx) + ", " + std::to_string(cy));
    return false;
  }
  const double s = pw->scale();
  if (!size_ok(w / s) || !size_ok(h / s)) {
    refuse("box fixture refused: too small for the world's scale");
    return false;
  }
  b2PolygonShape box;
  // SetAsBox() takes half sizes: 64 px at 32 px per metre is 2 m wide and is passed as 1.
  box.SetAsBox(float(w / 2 / s), float(h / 2 / s), b2Vec2(float(cx / s), float(cy / s)), 0);
  return add_fixture(inst, box, def);
}

bool add_circle_fixture(Instance& inst, double r, double cx, double cy, const FixtureDef& def) {
  PhysicsWorld* pw = world_for("circle fixture");
  if (!pw || !def_ok(def, "circle fixture")) return false;
  if (!finite(r) || r <= 0 || !place_ok(cx, cy) || !place_ok(inst.x + cx, inst.y + cy)) {
    refuse("circle fixture refused: radius " + std::to_string(r) + " at " + std::to_string(cx) + ", " +
           std::to_string(cy));
    return false;
  }
  const double s = pw->scale();
  // The radius itself is held to the minimum, not the diameter.
  if (!size_ok(r / s)) {
    refuse("circle fixture refused: too small for the world's scale");
    return false;
  }
  b2CircleShape c;
  c.m_radius = float(r / s);
  c.m_p.Set(float(cx / s), float(cy / s));
  return add_fixture(inst, c, def);
}

bool add_polygon_fixture(Instance& inst, const std::vector<PhysPoint>& pts, const FixtureDef& def) {
  PhysicsWorld* pw = world_for("polygon fixture");
  if (!pw || !def_ok(def, "polygon fixture")) return false;
  const size_t n = pts.size();
  // Checked before the loops, because v below has room for just b2_maxPolygonVertices points.
  if (n < 3 || n > b2_maxPolygonVertices) {
    refuse("polygon fixture refused: " + std::to_string(n) + " points (3 to 8)");
    return false;
  }
  for (const PhysPoint& p : pts) {
    if (!place_ok(p.x, p.y) || !place_ok(inst.x + p.x, inst.y + p.y)) {
      refuse("polygon fixture refused: a point is not finite or too far");
      return false;
    }
  }
  // Convex and simple: every turn the same way, and the turns add up to one full turn.
  const double s = pw->scale();
  // A square makes four turns of 90 degrees, one full turn in all. A five-pointed star also turns
  // one way throughout but adds up to two full turns, which is why the sign test alone is not
  // enough.
  double sign = 0, turned = 0, area = 0;
  bool ok = true;
  for (size_t i = 0; i < n && ok; ++i) {
    const PhysPoint& a = pts[i];
    const PhysPoint& b = pts[(i + 1) % n];
    const PhysPoint& c = pts[(i + 2) % n];
    const double e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - b.x, e2y = c.y - b.y;
    const double cross = e1x * e2y - e1y * e2x;
    // Refuses edges below the minimum size, three points in a line (cross is 0) and a turn
    // opposite to the previous one.
    if (!size_ok(std::hypot(e1x, e1y) / s) || cross == 0 || (sign != 0 && (cross > 0) != (sign > 0))) ok = false;
    sign = cross;
    // The signed angle between the two edges, from their cross and dot products.
    turned += std::atan2(cross, e1x * e2x + e1y * e2y);
    // Shoelace sum: twice the signed area, halved and made positive below.
    area += a.x * b.y - b.x * a.y;
  }
  const double area_m2 = std::abs(area) / 2 / (s * s);
  // The absolute value accepts both windings, since a reversed polygon adds up to minus one turn.
  // The area test also refuses slivers whose edges are all long enough.
  if (ok && (std::abs(std::abs(turned) - 2 * kPi) > 1e-6 || area_m2 < b2_linearSlop * b2_linearSlop)) ok = false;
  if (!ok) {
    refuse("polygon fixture refused: not convex");
    return false;
  }
  b2Vec2 v[b2_maxPolygonVertices];
  for (size_t i = 0; i < n; ++i) v[i].Set(float(pts[i].x / s), float(pts[i].y / s));
  b2PolygonShape poly;
  // Box2D builds the hull in its own order, so points in either winding can go in as they are.
  poly.Set(v, static_cast<int32>(n));
  return add_fixture(inst, poly, def);
}

bool add_image_box_fixture(Instance& inst, const FixtureDef& def) {
  const ImageInfo* info = has_engine() ? eng().gfx().image_info(inst.sprite_index) : nullptr;
  if (!info || info->width <= 0 || info->height <= 0) {
    refuse("image box fixture refused: the instance has no image");
    return false;
  }
  // A mirrored image still needs a positive size, while the centre keeps the sign of the scale.
  // Width 32, origin 0 and scale -2 give w = 64 and cx = -32, a box from -64 to 0.
  const double w = info->width * std::abs(inst.image_xscale), h = info->height * std::abs(inst.image_yscale);
  const double cx = (info->width / 2.0 - info->xorig) * inst.image_xscale;
  const double cy = (info->height / 2.0 - info->yorig) * inst.image_yscale;
  return add_box_fixture(inst, w, h, cx, cy, def);
}

bool has_body(const Instance& inst) { return live_body(inst) != nullptr; }

bool body_in_world(const Instance& inst) {
  PhysicsBody* b = live_body(inst);
  // The body may outlast its instance's part in the room, so the instance's own state is asked as
  // well as Box2D's flag.
  return b && inst.alive() && inst.active() && b->body->IsEnabled();
}

bool set_body_damping(Instance& inst, double linear, double angular) {
  PhysicsBody* b = live_body(inst);
  // A missing body returns false silently; only a bad value writes a debug line. The other setters
  // below do the same.
  if (!b) return false;
  if (!finite(linear) || !finite(angular) || linear < 0 || angular < 0) {
    refuse("damping refused: not finite or negative");
    return false;
  }
  b->body->SetLinearDamping(float(linear));
  b->body->SetAngularDamping(float(angular));
  return true;
}

bool set_body_bullet(Instance& inst, bool on) {
  PhysicsBody* b = live_body(inst);
  if (!b) return false;
  b->body->SetBullet(on);
  return true;
}

bool body_awake(const Instance& inst) {
  PhysicsBody* b = live_body(inst);
  return b && b->body->IsAwake();
}

bool set_body_awake(Instance& inst, bool on) {
  PhysicsBody* b = live_body(inst);
  if (!b) return false;
  b->body->SetAwake(on);
  return true;
}

double body_mass(const Instance& inst) {
  PhysicsBody* b = live_body(inst);
  return b ? b->body->GetMass() : 0;
}

bool apply_body_impulse(Instance& inst, double ix, double iy) {
  PhysicsBody* b = live_body(inst);
  if (!b) return false;
  if (!finite(ix) || !finite(iy)) {
    refuse("impulse refused: not finite");
    return false;
  }
  // Dividing by the scale here and multiplying when velocity is read cancels out: at 32 px per
  // metre and mass 2, an impulse of 64 becomes 2, adds 1 m/s and reads as 32 px/s, which is 64 /
  // 2.
  const double s = b->world->scale();
  // The last argument wakes a sleeping body, so the impulse is not lost.
  b->body->ApplyLinearImpulseToCenter(b2Vec2(float(ix / s), float(iy / s)), true);
  return true;
}

double body_velocity_x(const Instance& inst) {
  PhysicsBody* b = live_body(inst);
  return b ? b->body->GetLinearVelocity().x * b->world->scale() : 0;
}

double body_velocity_y(const Instance& inst) {
  PhysicsBody* b = live_body(inst);
  return b ? b->body->GetLinearVelocity().y * b->world->scale() : 0;
}

bool set_body_velocity(Instance& inst, double vx, double vy) {
  PhysicsBody* b = live_body(inst);
  if (!b) return false;
  if (!finite(vx) || !finite(vy)) {
    refuse("velocity refused: not finite");
    return false;
  }
  const double s = b->world->scale();
  b->body->SetLinearVelocity(b2Vec2(float(vx / s), float(vy / s)));
  // True means the value was accepted; Box2D keeps a static body at rest whatever velocity it is
  // given.
  return true;
}

double body_angular_velocity(const Instance& inst) {
  PhysicsBody* b = live_body(inst);
  return b ? b->body->GetAngularVelocity() / kDeg : 0;
}

bool set_body_angular_velocity(Instance& inst, double deg_per_s) {
  PhysicsBody* b = live_body(inst);
  if (!b) return false;
  if (!finite(deg_per_s)) {
    refuse("angular velocity refused: not finite");
    return false;
  }
  // No sign change is needed: with y down, Box2D's positive rotation already appears clockwise.
  b->body->SetAngularVelocity(float(deg_per_s * kDeg));
  return true;
}

double body_x(const Instance& inst) {
  PhysicsBody* b = live_body(inst);
  // Comes from the body, not from inst.x, so a direct write to the instance does not show here.
  return b ? b->x() : 0;
}

double body_y(const Instance& inst) {
  PhysicsBody* b = live_body(inst);
  return b ? b->y() : 0;
}

bool set_body_position(Instance& inst, double x, double y) {
  PhysicsBody* b = live_body(inst);
  if (!b) return false;
  if (!place_ok(x, y)) {
    refuse("position refused: not finite or beyond 1000000 px");
    return false;
  }
  b->set_position(x, y);
  return true;
}

double body_rotation(const Instance& inst) {
  PhysicsBody* b = live_body(inst);
  return b ? b->rotation() : 0;
}

bool set_body_rotation(Instance& inst, double degrees) {
  PhysicsBody* b = live_body(inst);
  if (!b) return false;
  // Size is not limited, because set_rotation() reduces the angle for Box2D and keeps the full
  // value for reading.
  if (!finite(degrees)) {
    refuse("rotation refused: not finite");
    return false;
  }
  b->set_rotation(degrees);
  return true;
}

}  // namespace plat
