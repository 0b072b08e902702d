/*
 * Checks that a colour packs into one integer with red in the lowest byte and blue in the third,
 * and that RGB, HSV and blended values clamp and round to exact results.
 */
#include "platform/gfx/colour.h"

#include <gtest/gtest.h>

namespace {

TEST(Colour, RgbAndHsvRoundTripsAndClamps) {
  EXPECT_EQ(plat::make_colour_rgb(255, 0, 0), 255);
  EXPECT_EQ(plat::make_colour_rgb(255, 255, 0), 65535);
  EXPECT_EQ(plat::make_colour_rgb(0, 0, 255), 16711680);
  EXPECT_EQ(plat::make_colour_rgb(300, -5, 128.4), 255 | (128 << 16)) << "out-of-range values are clamped";

  struct Case {
    double h, s, v;
    int r, g, b;
  };
  // Hue spans 0 to 255 like the other two, not degrees: 85 is a third of the circle, so green. The
  // last row is black because a v of -1 clamps to 0.
  const Case cases[] = {
      {0, 255, 255, 255, 0, 0},  {85, 255, 255, 0, 255, 0},   {170, 255, 255, 0, 0, 255},
      {0, 0, 128, 128, 128, 128}, {255, 255, 255, 255, 0, 0}, {42.5, 255, 255, 255, 255, 0},
      {400, 300, -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    plat::Colour col = plat::make_colour_hsv(c.h, c.s, c.v);
    EXPECT_EQ(plat::colour_get_red(col), c.r) << c.h << " " << c.s << " " << c.v;
    EXPECT_EQ(plat::colour_get_green(col), c.g) << c.h << " " << c.s << " " << c.v;
    EXPECT_EQ(plat::colour_get_blue(col), c.b) << c.h << " " << c.s << " " << c.v;
  }
  plat::Colour orange = plat::make_colour_rgb(255, 128, 0);
  plat::Colour back = plat::make_colour_hsv(plat::colour_get_hue(orange), plat::colour_get_saturation(orange),
                                            plat::colour_get_value(orange));
  EXPECT_EQ(back, orange);
  // Half of 255 is 127.5, which rounds up to 128.
  EXPECT_EQ(plat::merge_colour(0, 0xFFFFFF, 0.5), plat::make_colour_rgb(128, 128, 128));
  EXPECT_EQ(plat::merge_colour(255, 16711680, 2), 16711680) << "the amount is clamped";
}

}  // namespace
