/*
 * Packs and unpacks colours of one byte per channel and converts them to and from hue, saturation
 * and value. Both HSV building and blending end in make_colour_rgb, where fractions are rounded
 * and limited.
 */
#include "platform/gfx/colour.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
// Limiting to 0-255 keeps a channel from spilling into its neighbour when shifted.
int byte(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); }
}  // namespace

Colour make_colour_rgb(double r, double g, double b) { return byte(r) | (byte(g) << 8) | (byte(b) << 16); }

Colour make_colour_hsv(double h, double s, double v) {
  h = std::clamp(h, 0.0, 255.0) / 255.0 * 6.0;
  s = std::clamp(s, 0.0, 255.0) / 255.0;
  v = std::clamp(v, 0.0, 255.0);
  // Hue 255 scales to exactly 6 and wraps to the same red as hue 0.
  if (h >= 6.0) h = 0;
  const int sector = static_cast<int>(std::floor(h));
  // The position within the sector. Hue 51 scales to 1.2, so sector 1 and f = 0.2; at full
  // saturation and value this gives red 204, green 255, blue 0.
  const double f = h - sector;
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0:
      return make_colour_rgb(v, t, p);
    case 1:
      return make_colour_rgb(q, v, p);
    case 2:
      return make_colour_rgb(p, v, t);
    case 3:
      return make_colour_rgb(p, q, v);
    case 4:
      return make_colour_rgb(t, p, v);
    default:
      return make_colour_rgb(v, p, q);
  }
}

int colour_get_red(Colour c) { return c & 0xFF; }
int colour_get_green(Colour c) { return (c >> 8) & 0xFF; }
int colour_get_blue(Colour c) { return (c >> 16) & 0xFF; }

double colour_get_value(Colour c) {
  return std::max({colour_get_red(c), colour_get_green(c), colour_get_blue(c)});
}

double colour_get_saturation(Colour c) {
  const double mx = colour_get_value(c);
  const double mn = std::min({colour_get_red(c), colour_get_green(c), colour_get_blue(c)});
  // Black has no saturation, and the test avoids dividing by zero.
  return mx == 0 ? 0 : (mx - mn) / mx * 255.0;
}

double colour_get_hue(Colour c) {
  const double r = colour_get_red(c), g = colour_get_green(c), b = colour_get_blue(c);
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  if (d == 0) return 0;
  double h;
  if (mx == r) {
    // Adding 6 keeps reds that lean to blue positive: (255, 0, 51) gives -0.2, then 5.8, a hue of
    // 246.5.
    h = std::fmod((g - b) / d + 6.0, 6.0);
  } else if (mx == g) {
    h = (b - r) / d + 2.0;
  } else {
    h = (r - g) / d + 4.0;
  }
  return h / 6.0 * 255.0;
}

Colour merge_colour(Colour a, Colour b, double amount) {
  amount = std::clamp(amount, 0.0, 1.0);
  auto mix = [amount](int x, int y) { return x + (y - x) * amount; };
  // Halfway from 0 to 255 is 127.5, which rounds to 128.
  return make_colour_rgb(mix(colour_get_red(a), colour_get_red(b)), mix(colour_get_green(a), colour_get_green(b)),
                         mix(colour_get_blue(a), colour_get_blue(b)));
}

}  // namespace plat
