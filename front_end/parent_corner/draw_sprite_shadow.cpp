/*
 * Layers an image over its own fading black copies, drawn first so that the image covers them.
 */
#include "front_end/parent_corner/draw_sprite_shadow.h"

#include "platform/runtime/engine.h"

void draw_sprite_shadow(int image, double x, double y, double dx, double dy,
                        plat::Colour colour, double frame, double xscale,
                        double yscale) {
  // `pc_btn_parent` passes its text image unchecked and relies on this test.
  if (image == -1)
    return;
  plat::Graphics &g = plat::eng().gfx();
  for (int i = 0; i < 4; ++i) {
    // With dx -1 and dy 1, copy 3 lies at (x - 3, y + 3).
    g.draw_image(image, frame, x + i * dx, y + i * dy, xscale, yscale, 0,
                 plat::kBlack, (3 - i + 0.1) / 10);
  }
  g.draw_image(image, frame, x, y, xscale, yscale, 0, colour, 1);
}
