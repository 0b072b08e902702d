#pragma once
// An image with a soft shadow: four black copies stepped by (dx, dy), at alpha
// 0.31, 0.21, 0.11 and 0.01, then the image itself in `colour` at full alpha.
// Positions in room units; every copy at the given scales.
#include "platform/runtime/graphics.h"

void draw_sprite_shadow(int image, double x, double y, double dx = 1,
                        double dy = 1, plat::Colour colour = plat::kWhite,
                        double frame = 0, double xscale = 1, double yscale = 1);
