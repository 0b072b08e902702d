#pragma once
// Small geometry of the drone game: directions in degrees counter-clockwise, y down.
#include <cmath>
#include <numbers>

namespace drone_math {

inline double direction(double x1, double y1, double x2, double y2) {
  return std::atan2(-(y2 - y1), x2 - x1) * 180 / std::numbers::pi;
}
inline double distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }
// The signed turn (-180..180) from `from` to `to`.
inline double difference(double to, double from) {
  double d = std::fmod(to - from, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}
// `angle` turned by `share` of the way toward `to`.
inline double turn(double angle, double to, double share) { return angle + difference(to, angle) * share; }
inline double clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace drone_math
