/*
 * Predicts a ball's flight point by point and stops it at the first step that meets a block, floor
 * or target. The state is one shared record: b2d_traj_init sets the step, b2d_traj_prepare loads
 * start and velocity, and each b2d_traj_get_point call moves on from the point before.
 */
#include "action_games/birds_attack/trajectory.h"

#include <cmath>

#include "action_games/birds_attack/g14_objects.h"
#include "platform/runtime/engine.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double dist(plat::PhysPoint a, plat::PhysPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

B2dTrajectory& b2d_traj() { return plat::eng().global<B2dTrajectory>(); }

void b2d_traj_init(double s) {
  B2dTrajectory& t = b2d_traj();
  const double mass = t.b2dTraj_mass;
  // The reset would lose the measured mass, so it is carried over.
  t = B2dTrajectory{};
  t.b2dTraj_mass = mass;
  t.b2dTraj_stepLen = s;
}

void b2d_traj_prepare(plat::PhysPoint start, plat::PhysPoint impulse) {
  B2dTrajectory& t = b2d_traj();
  plat::Engine& e = plat::eng();
  t.b2dTraj_pos = start;
  // The mass must not be zero. An impulse of 128 with mass 1 gives about 402, which the limit
  // below cuts to 386 with its direction kept.
  t.b2dTraj_vel = {impulse.x * kPi / t.b2dTraj_mass, impulse.y * kPi / t.b2dTraj_mass};
  t.b2dTraj_colled = false;
  t.b2dTraj_collPos = {0, 0};
  t.b2dTraj_coll_rc_prevDiff = 0;
  if (!e.exists(t.b2dTraj_collTester_insid)) {
    e.destroy_all<b2dTraj_collTester>();
    t.b2dTraj_collTester_insid = e.create<b2dTraj_collTester>(0, 0, 0)->id();
  }
  const double len = std::hypot(t.b2dTraj_vel.x, t.b2dTraj_vel.y);
  if (len > t.b2dTraj_velMax) {
    t.b2dTraj_vel.x *= t.b2dTraj_velMax / len;
    t.b2dTraj_vel.y *= t.b2dTraj_velMax / len;
  }
}

plat::PhysPoint b2d_traj_get_point(int i) {
  B2dTrajectory& t = b2d_traj();
  if (t.b2dTraj_colled) return t.b2dTraj_pos;
  const double s = t.b2dTraj_stepLen, n = i * s, dt = t.b2dTraj_dt;
  const plat::PhysPoint prev = t.b2dTraj_pos;
  // This is an increment, not a distance from the start. With s = 1 and a velocity of 300, step 1
  // adds about 6.6 px and step 2 about 11.6.
  const double fall = dt * dt * (0.5 - 0.5 * dt) * (n * n + n) * n / s;
  const plat::PhysPoint next{prev.x + dt * (n + 1 / kPi) * t.b2dTraj_vel.x + fall * t.b2dTraj_grav.x,
                             prev.y + dt * (n + 1 / kPi) * t.b2dTraj_vel.y + fall * t.b2dTraj_grav.y};
  t.b2dTraj_pos = next;

  plat::Instance* sensor = plat::eng().find(t.b2dTraj_collTester_insid);
  plat::PhysicsWorld* world = plat::physics();
  const double d = dist(prev, next), step = t.b2dTraj_coll_rc_stepLen;
  const plat::PhysPoint u = d > 0 ? plat::PhysPoint{(next.x - prev.x) / d, (next.y - prev.y) / d} : plat::PhysPoint{};
  // Samples lie one step length apart: 12 px at step 5 gives two, and under 2.5 px gives none.
  const long m = std::lround(d / step);
  for (const plat::ObjectType* kind : {&parentBlock::static_type(), &g14_floor::static_type(), &flask::static_type()}) {
    const double c = t.b2dTraj_coll_rc_prevDiff;
    plat::PhysPoint last{prev.x + (c + step * m) * u.x, prev.y + (c + step * m) * u.y};
    for (long k = 0; k < m && sensor && world; ++k) {
      const plat::PhysPoint p{prev.x + (c + step * k) * u.x, prev.y + (c + step * k) * u.y};
      if (n > s && world->overlaps_at(*sensor, p.x, p.y, *kind)) {
        t.b2dTraj_pos = t.b2dTraj_collPos = p;
        t.b2dTraj_colled = true;
        last = p;
        break;
      }
    }
    t.b2dTraj_coll_rc_prevDiff = dist(last, next);
  }
  return t.b2dTraj_pos;
}
