#pragma once
// The download progress blend of the pack bars (the pack overlay, the language
// screen's bar): a fake share that creeps up to 0.9 while nothing is known, the real
// share when that is larger, and the last tenth kept for the real end.
#include "platform/runtime/random.h"

// Received / total clamped to 0..1; 0 while the total is 0.
double real_share(double received, double total);

struct ProgressBlend {
  double fake = 0;  // the fake share

  // A fresh bar: the fake share at a random 0.1 to 0.2.
  void start(plat::Random& rng);
  // One drawn frame with real share d: the share to show.
  double step(plat::Random& rng, double d);
};
