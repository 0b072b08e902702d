/*
 * Steers an instance toward a goal around obstacles by trying directions fanned out from the
 * straight line. step_once() holds the whole decision and works on a Walker, a position and
 * heading apart from the instance. potential_step() copies one result back to the instance, while
 * potential_path() repeats the step on its Walker and records each position as a path point.
 */
#include "platform/paths/potential.h"

#include <cmath>
#include <numbers>

#include "platform/gfx/collision.h"
#include "platform/paths/path.h"

namespace plat {

namespace {

constexpr double kTolerance = 1e-5;
constexpr double kRad = std::numbers::pi / 180.0;

// In 0..360.
double wrap(double a) {
  // fmod keeps the sign, so -90 stays negative and becomes 270 here.
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360 : a;
}

double direction_to(double x1, double y1, double x2, double y2) {
  return wrap(std::atan2(-(y2 - y1), x2 - x1) / kRad);
}

// Signed short-way difference a - b in -180..180.
double angle_diff(double a, double b) {
  // For 350 and 10 the raw difference 340 becomes -20, so headings on both sides of 0 compare as
  // close.
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

struct Walker {
  double x, y, heading;
};

enum class Stepped { Reached, Moved, Turned, Stuck };

Stepped step_once(const Instance& self, Walker& w, double gx, double gy, double step, const ObjectType& obstacle,
                  const PotentialSettings& s) {
  // This comes before the obstacle and turn tests, so the final step onto the goal is bound by
  // neither.
  if (std::hypot(gx - w.x, gy - w.y) <= step + kTolerance) {
    w.heading = direction_to(w.x, w.y, gx, gy);
    w.x = gx;
    w.y = gy;
    return Stepped::Reached;
  }
  const double goal = direction_to(w.x, w.y, gx, gy);
  auto free = [&](double dir) {
    const double dx = std::cos(dir * kRad) * step, dy = -std::sin(dir * kRad) * step;
    for (int k = 1; k <= s.look_ahead; ++k) {
      if (place_meeting(self, w.x + dx * k, w.y + dy * k, obstacle)) return false;
    }
    return true;
  };
  // A turn step of 0 or less would keep the loop below from ending.
  const double turn_step = s.turn_step > 0 ? s.turn_step : 1;
  for (double off = 0; off <= 180 + kTolerance; off += turn_step) {
    for (int side : {1, -1}) {
      if (off == 0 && side < 0) continue;
      const double dir = goal + side * off;
      // The limit is measured from the heading, not the goal. With heading 0, goal 90 and a
      // maximum of 60, the first direction allowed is 60, at off = 30 on the minus side.
      if (std::abs(angle_diff(dir, w.heading)) > s.max_turn + kTolerance) continue;
      if (!free(dir)) continue;
      w.heading = wrap(dir);
      w.x += std::cos(dir * kRad) * step;
      w.y -= std::sin(dir * kRad) * step;
      return Stepped::Moved;
    }
  }
  if (!s.turn_on_spot) return Stepped::Stuck;
  w.heading = wrap(w.heading + s.max_turn);
  return Stepped::Turned;
}

}  // namespace

bool potential_step(Instance& self, double gx, double gy, double step, const ObjectType& obstacle,
                    const PotentialSettings& s) {
  Walker w{self.x, self.y, self.direction};
  const Stepped r = step_once(self, w, gx, gy, step, obstacle, s);
  self.x = w.x;
  self.y = w.y;
  self.direction = w.heading;
  return r == Stepped::Reached;
}

bool potential_path(int path, const Instance& self, double gx, double gy, double step, double factor,
                    const ObjectType& obstacle, const PotentialSettings& s) {
  Path* p = path_get(path);
  if (!p) return false;
  p->clear();
  // Without a positive step the walker could never get nearer; the path has already been emptied.
  if (step <= 0) return false;
  const double straight = std::hypot(gx - self.x, gy - self.y);
  const double limit = factor * straight;
  Walker w{self.x, self.y, direction_to(self.x, self.y, gx, gy)};
  p->add_point(w.x, w.y);
  double length = 0;
  // Turning a whole circle on the spot without a free direction means boxed in.
  const int max_turns = s.max_turn > 0 ? static_cast<int>(std::ceil(360.0 / s.max_turn)) : 0;
  int turns = 0;
  while (true) {
    const double ox = w.x, oy = w.y;
    const Stepped r = step_once(self, w, gx, gy, step, obstacle, s);
    if (r == Stepped::Stuck) break;
    if (r == Stepped::Turned) {
      if (++turns >= max_turns) break;
      continue;
    }
    turns = 0;
    length += std::hypot(w.x - ox, w.y - oy);
    if (length > limit + kTolerance) break;
    p->add_point(w.x, w.y);
    if (r == Stepped::Reached) return true;
  }
  // Each break above ends here, so a partial route is never left behind.
  p->clear();
  return false;
}

}  // namespace plat
