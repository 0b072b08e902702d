#pragma once
// A frame being painted: premultiplied RGBA in floats from 0 to 1, composed with "over".
#include <algorithm>
#include <array>
#include <vector>

#include "tools/asset_gen/manifest.h"

namespace asset_gen {

using Px = std::array<float, 4>;  // premultiplied r, g, b, a

struct Canvas {
  int w = 0, h = 0;
  std::vector<Px> px;
  Canvas() = default;
  Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, Px{0, 0, 0, 0}) {}
  Px& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  const Px& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }

  // Puts colour `c` with coverage `cover` (0 to 1) over the pixel.
  void over(int x, int y, Rgba c, float cover) {
    float a = c.a / 255.f * cover;
    if (a <= 0) return;
    over(x, y, Px{c.r / 255.f * a, c.g / 255.f * a, c.b / 255.f * a, a});
  }
  void over(int x, int y, const Px& s) {
    Px& d = at(x, y);
    float k = 1 - s[3];
    for (int i = 0; i < 4; ++i) d[i] = s[i] + d[i] * k;
  }
};

inline Px premultiply(Rgba c) {
  float a = c.a / 255.f;
  return {c.r / 255.f * a, c.g / 255.f * a, c.b / 255.f * a, a};
}

}  // namespace asset_gen
