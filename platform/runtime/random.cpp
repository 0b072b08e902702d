/*
 * Draws every value from one generator, so each draw shifts all later results; reversed bounds are
 * swapped first.
 */
#include "platform/runtime/random.h"

namespace plat {

long long Random::irandom_range(long long lo, long long hi) {
  if (hi < lo) std::swap(lo, hi);
  std::uniform_int_distribution<long long> d(lo, hi);
  return d(gen_);
}

double Random::random(double n) { return random_range(0, n); }

double Random::random_range(double lo, double hi) {
  if (hi < lo) std::swap(lo, hi);
  // Equal bounds return without advancing the generator.
  if (hi == lo) return lo;
  std::uniform_real_distribution<double> d(lo, hi);
  return d(gen_);
}

}  // namespace plat
