#pragma once
// Colour values (R + 256 G + 65536 B, red in the low byte) and HSV on 0-255 scales.
// Out-of-range inputs are clamped.
#include "platform/runtime/graphics.h"

namespace plat {

Colour make_colour_rgb(double r, double g, double b);
// Hue 0-255 covers the whole circle; saturation and value 0-255.
Colour make_colour_hsv(double h, double s, double v);
int colour_get_red(Colour c);
int colour_get_green(Colour c);
int colour_get_blue(Colour c);
// Hue, saturation and value of a colour, each 0-255.
double colour_get_hue(Colour c);
double colour_get_saturation(Colour c);
double colour_get_value(Colour c);
// `a` blended toward `b` by `amount` (0 gives a, 1 gives b).
Colour merge_colour(Colour a, Colour b, double amount);

}  // namespace plat
