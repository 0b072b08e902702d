/*
 * Computes the road's height by blending hashed values of neighbouring lattice points, in three
 * layers that race_height adds up.
 */
#include "action_games/race/race_noise.h"

namespace {

constexpr std::uint64_t kLow32 = 0xFFFFFFFFull;
constexpr std::uint64_t kLow31 = 0x7FFFFFFFull;

}  // namespace

double noise(std::uint64_t x, std::uint64_t seed) {
  std::uint64_t n = (x + x * seed) & kLow32;
  n = ((n << 13) ^ n) & kLow32;
  const std::uint64_t m = (((n * n) & kLow32) * 15731u + 789221u) & kLow32;
  const std::uint64_t r = (n * m + 1376312589u) & kLow31;
  // r is below 2^31, so dividing by 2^30 gives 0 to just under 2.
  return 1.0 - static_cast<double>(r) / 1073741824.0;
}

double qcurve(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

double nx_noise(std::uint64_t x, std::uint64_t period, double a, double b, std::uint64_t seed) {
  if (period == 0) return b;
  const std::uint64_t c = x / period;
  // With period 15, step 20 lies a third of the way from point 1 to point 2.
  const double t = static_cast<double>(x % period) / static_cast<double>(period);
  const double n0 = noise(c, seed);
  const double v = n0 + (noise(c + 1, seed) - n0) * qcurve(t);
  return b + (a - b) * (v + 1) / 2;
}

double race_height(std::uint64_t g, std::uint64_t seed) {
  return nx_noise(g, 15, 100, 200, seed) + nx_noise(g, 10, -50, 50, seed) + nx_noise(g, 4, -25, 25, seed);
}
