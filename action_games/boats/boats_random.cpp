/*
 * Draws random integers under a restriction by drawing again until a value fits, so both functions
 * first make sure that a fitting value exists.
 */
#include "action_games/boats/boats_random.h"

#include <algorithm>
#include <cassert>

#include "platform/runtime/engine.h"

std::vector<int> irandom_arr(int min, int max, int count) {
  assert(count <= max - min + 1);
  // With asserts compiled out, this limit keeps the loop finite: 1 to 3 holds only three distinct
  // values.
  count = std::min(count, max - min + 1);
  std::vector<int> out;
  plat::Random& r = plat::eng().rng();
  while (static_cast<int>(out.size()) < count) {
    int v = 0;
    do {
      v = static_cast<int>(r.irandom_range(min, max));
    } while (std::find(out.begin(), out.end(), v) != out.end());
    out.push_back(v);
  }
  return out;
}

int irandom_ex(int max, std::initializer_list<int> excluded) {
  const auto banned = [&](int v) { return std::find(excluded.begin(), excluded.end(), v) != excluded.end(); };
  bool any = false;
  for (int v = 0; v <= max && !any; ++v) any = !banned(v);
  assert(any);
  // Also reached for a negative `max`, where the scan checks nothing.
  if (!any) return 0;
  plat::Random& r = plat::eng().rng();
  int v = 0;
  do {
    v = static_cast<int>(r.irandom_range(0, max));
  } while (banned(v));
  return v;
}
