/*
 * Lays out the swatches in two columns, one for each frame of their image, corrects the last ones
 * and then creates the picture.
 */
#include "colour_games/g5/g5_restart.h"

#include "colour_games/g5/g5_color.h"
#include "colour_games/g5/picture.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics.h"
#include "shell/colours/cols.h"

namespace {
constexpr double kSwatchDepth = -200;
constexpr double kSwatchScale = 0.9;
}  // namespace

void g5_restart() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  e.user_event_all<analytics>(0);
  const int swatches = g.image_frames(g.find_image("spr_g5_col"));
  for (int i = 0; i < swatches; ++i) {
    // Even frames stand at x 960 and odd ones at 865, each pair 84 lower: frame 5 is at (865,
    // 240).
    e.create<g5_color>(960 - 95 * (i % 2), 72 + 84 * (i / 2), kSwatchDepth, [i](g5_color& c) {
      c.image_index = i;
      c.image_xscale = c.image_yscale = kSwatchScale;
    });
  }
  // Twelve remain: the last one, in the language's twelfth colour.
  const int twelfth = turquoise_rule();
  // The `else` keeps the cases apart, so swatch 11 survives even if its new frame is 12.
  e.with<g5_color>([&](g5_color& c) {
    if (static_cast<int>(c.image_index) == 12) {
      e.destroy(&c);
    } else if (static_cast<int>(c.image_index) == 11) {
      c.image_index = twelfth;
    }
  });
  e.create<picture>(0, 0, picture::kDepth);
}
