#include "front_end/packs/progress_blend.h"

#include <algorithm>

double real_share(double received, double total) {
  if (total <= 0) return 0;
  return std::clamp(received / total, 0.0, 1.0);
}

void ProgressBlend::start(plat::Random& rng) { fake = rng.random_range(0.1, 0.2); }

double ProgressBlend::step(plat::Random& rng, double d) {
  if (fake >= 0.9) {
    fake = 0.9;
    return 0.9 + 0.1 * d;
  }
  // Capped, so the bar never overshoots 0.9 and steps back the next frame.
  fake = std::min(0.9, fake + rng.random_range(0.0017, 0.0025));
  return fake > d ? fake : d;
}
