/*
 * Varies a bush at creation; a negative x scale mirrors it without resizing.
 */
#include "action_games/race/race_bush.h"

#include "platform/runtime/engine.h"

void race_bush::on_create() {
  plat::Random& r = plat::eng().rng();
  const double s = r.random_range(0.6, 1.2);
  image_yscale = s;
  image_xscale = r.irandom(1) == 0 ? s : -s;
}
