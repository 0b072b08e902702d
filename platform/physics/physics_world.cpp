/*
 * Runs a Box2D world for each room that defines one and turns its results into instance positions
 * and collision events. install_physics hooks the engine: a world is made when its room is built,
 * advanced by frame() during play, and erased or kept when the room is left. While stepping, the
 * contact listener merely records touching pairs in Impl::touched; frame() calls the handlers once
 * stepping is over. Room units are divided by the world's scale on the way into Box2D.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/physics/physics_internal.h"
#include "platform/runtime/engine.h"

namespace plat {

namespace {

constexpr int kMaxSteps = 16;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Each room's world, from the room's build to its drop; a persistent room that is left
// keeps its world, unstepped, with its instances.
struct PhysicsRooms {
  std::map<const RoomDef*, std::unique_ptr<PhysicsWorld>> worlds;
  bool installed = false;
  PhysicsWorld* current() const {
    auto it = has_engine() ? worlds.find(eng().room()) : worlds.end();
    return it == worlds.end() ? nullptr : it->second.get();
  }
};

bool finite(double v) { return std::isfinite(v); }

}  // namespace

void refuse(const std::string& why) {
  if (has_engine()) eng().log().line("physics: " + why);
}

// SetContactListener keeps a bare pointer to this Impl, so it must stay at one address while the
// world lives. Gravity of 300 at scale 30 becomes 10 in the world.
PhysicsWorld::Impl::Impl(double gx, double gy, double s) : world(b2Vec2(float(gx / s), float(gy / s))), scale(s) {
  world.SetContactListener(this);
}

// Runs inside Step, when Box2D forbids creating or destroying bodies, so it records the pair and
// calls no handler. PreSolve repeats for a touching pair that stays awake, so a lasting contact is
// reported again in later frames.
void PhysicsWorld::Impl::note(b2Contact* c) {
  b2Fixture* fa = c->GetFixtureA();
  b2Fixture* fb = c->GetFixtureB();
  if (fa->IsSensor() || fb->IsSensor()) return;
  PhysicsBody* ba = body_of(fa->GetBody());
  PhysicsBody* bb = body_of(fb->GetBody());
  if (!ba || !bb || ba == bb) return;
  Instance* ia = ba->owner;
  Instance* ib = bb->owner;
  // The smaller id goes first, so contacts between 7 and 3 reported either way round both become
  // (3, 7) and can be merged in frame().
  if (ia->id() > ib->id()) std::swap(ia, ib);
  touched.push_back({ia->id(), ib->id(), ia, ib});
}

PhysicsWorld::PhysicsWorld(double gravity_x, double gravity_y, double scale)
    : impl_(std::make_unique<Impl>(gravity_x, gravity_y, scale)) {}

PhysicsWorld::~PhysicsWorld() {
  // Bodies of instances that outlive the world (persistent ones) are left empty.
  for (PhysicsBody* b : impl_->bodies) {
    b->world = nullptr;
    b->body = nullptr;
  }
  impl_->bodies.clear();
}

double PhysicsWorld::scale() const { return impl_->scale; }
int PhysicsWorld::steps() const { return impl_->steps; }

bool PhysicsWorld::set_steps(int n) {
  if (n < 1 || n > kMaxSteps) {
    refuse("steps per frame " + std::to_string(n) + " refused (1 to " + std::to_string(kMaxSteps) + ")");
    return false;
  }
  impl_->steps = n;
  return true;
}

void PhysicsWorld::pause() { impl_->paused = true; }
void PhysicsWorld::resume() { impl_->paused = false; }
bool PhysicsWorld::paused() const { return impl_->paused; }
std::size_t PhysicsWorld::body_count() const { return static_cast<std::size_t>(impl_->world.GetBodyCount()); }

void PhysicsWorld::frame() {
  Impl& w = *impl_;
  // A destroyed instance's body takes part in nothing; an inactive one's waits, disabled.
  auto release_dead = [&w] {
    for (size_t k = 0; k < w.bodies.size();) {
      PhysicsBody* b = w.bodies[k];
      if (!b->owner->alive()) {
        b->release();  // removes it from `bodies`
      } else {
        ++k;
      }
    }
  };
  release_dead();
  for (PhysicsBody* b : w.bodies) {
    const bool on = b->owner->active();
    if (b->body->IsEnabled() != on) b->body->SetEnabled(on);
  }
  if (w.paused) return;

  w.touched.clear();
  // More steps cut the same frame time finer: at 60 frames a second and 4 steps, dt is 1/240 and
  // the frame still advances 1/60.
  const float dt = static_cast<float>(1.0 / (kFps * w.steps));
  for (int k = 0; k < w.steps; ++k) w.world.Step(dt, kVelocityIterations, kPositionIterations);

  // The body decides here: an x or y the game wrote to an enabled instance without moving its body
  // is overwritten. image_angle turns the opposite way to the body's rotation, hence the sign.
  for (PhysicsBody* b : w.bodies) {
    if (!b->body->IsEnabled()) continue;
    b->owner->x = b->x();
    b->owner->y = b->y();
    b->owner->image_angle = -b->rotation();
  }

  // Sorting puts repeats of a pair side by side for std::unique and makes handlers run in id
  // order, whatever order Box2D found the contacts in.
  std::sort(w.touched.begin(), w.touched.end(),
            [](const Impl::Pair& p, const Impl::Pair& q) { return p.a != q.a ? p.a < q.a : p.b < q.b; });
  w.touched.erase(std::unique(w.touched.begin(), w.touched.end(),
                              [](const Impl::Pair& p, const Impl::Pair& q) { return p.a == q.a && p.b == q.b; }),
                  w.touched.end());
  // Handlers may destroy either instance; the pointers stay valid until the frame's end.
  const std::vector<Impl::Pair> pairs = std::move(w.touched);
  w.touched.clear();
  for (const Impl::Pair& p : pairs) {
    if (!p.first->alive() || !p.second->alive() || !p.first->active() || !p.second->active()) continue;
    p.first->on_collision(*p.second);
    if (p.second->alive() && p.second->active()) p.second->on_collision(*p.first);
  }
  // Bodies of instances destroyed by the handlers leave now, while their owners still exist; the
  // engine frees those owners later in the same frame.
  release_dead();
}

namespace {

class OverlapQuery : public b2QueryCallback {
 public:
  OverlapQuery(const b2Body* tester, const b2Shape* shape, int child, const b2Transform& xf, const ObjectType& kind,
               Instance*& best)
      : tester_(tester), shape_(shape), child_(child), xf_(xf), kind_(kind), best_(best) {}

  // Returning true keeps the query going; stopping at the first hit could miss a lower id. best_
  // is shared by the queries for all the tester's shapes, so the lowest id wins overall.
  bool ReportFixture(b2Fixture* f) override {
    if (f->GetBody() == tester_ || f->IsSensor()) return true;
    PhysicsBody* ob = body_of(f->GetBody());
    if (!ob) return true;
    Instance* o = ob->owner;
    if (!o->alive() || !o->active() || !o->is_a(kind_)) return true;
    if (best_ && best_->id() <= o->id()) return true;
    for (int c = 0; c < f->GetShape()->GetChildCount(); ++c) {
      if (b2TestOverlap(shape_, child_, f->GetShape(), c, xf_, f->GetBody()->GetTransform())) {
        best_ = o;
        break;
      }
    }
    return true;
  }

 private:
  const b2Body* tester_;
  const b2Shape* shape_;
  int child_;
  b2Transform xf_;
  const ObjectType& kind_;
  Instance*& best_;
};

}  // namespace

// Tests the tester's shapes as if its body stood at (x, y) with its present angle, without moving
// it, and returns the matching instance with the lowest id. Null also stands for a refused
// position or a tester with no body in this world.
Instance* PhysicsWorld::overlaps_at(const Instance& tester, double x, double y, const ObjectType& kind) const {
  if (!finite(x) || !finite(y) || std::abs(x) > kMaxCoord || std::abs(y) > kMaxCoord) {
    refuse("overlap test at a bad position refused");
    return nullptr;
  }
  const PhysicsBody* tb = tester.physics_body.get();
  if (!tb || !tb->body || tb->world != this) return nullptr;
  const double s = impl_->scale;
  const b2Transform xf(b2Vec2(float(x / s), float(y / s)), b2Rot(tb->body->GetAngle()));
  Instance* best = nullptr;
  for (const b2Fixture* f = tb->body->GetFixtureList(); f; f = f->GetNext()) {
    const b2Shape* shape = f->GetShape();
    for (int c = 0; c < shape->GetChildCount(); ++c) {
      b2AABB box;
      shape->ComputeAABB(&box, xf, c);
      OverlapQuery q(tb->body, shape, c, xf, kind, best);
      impl_->world.QueryAABB(&q, box);
    }
  }
  return best;
}

PhysicsWorld* physics() {
  if (!has_engine()) return nullptr;
  PhysicsRooms* r = eng().find_global<PhysicsRooms>();
  return r ? r->current() : nullptr;
}

void install_physics(Engine& e) {
  PhysicsRooms& rooms = e.global<PhysicsRooms>();
  // A second call must not add the hooks again, or each frame would advance the world twice.
  if (rooms.installed) return;
  rooms.installed = true;
  PhysicsRooms* r = &rooms;
  e.add_hook(Hook::RoomBuild, [r, &e] {
    const RoomDef* room = e.room();
    if (!room) return;
    r->worlds.erase(room);
    if (!room->world) return;
    const RoomWorld& w = *room->world;
    if (!finite(w.gravity_x) || !finite(w.gravity_y) || !finite(w.scale) || w.scale <= 0) {
      refuse("the world of " + room->name + " has a bad gravity or scale; the room has none");
      return;
    }
    r->worlds[room] = std::make_unique<PhysicsWorld>(w.gravity_x, w.gravity_y, w.scale);
  });
  e.add_hook(Hook::RoomDrop, [r, &e] {
    const RoomDef* left = e.room();
    auto it = r->worlds.find(left);
    if (it == r->worlds.end()) return;
    if (!e.room_kept(*left)) {
      r->worlds.erase(it);
      return;
    }
    // Instances that go on to the next room leave the kept world.
    std::vector<PhysicsBody*> bodies = it->second->impl().bodies;
    // Walks a copy, because release() removes the body from the world's own list.
    for (PhysicsBody* b : bodies) {
      if (b->owner->persistent) b->release();
    }
  });
  e.add_hook(Hook::Physics, [r] {
    if (PhysicsWorld* w = r->current()) w->frame();
  });
}

}  // namespace plat
