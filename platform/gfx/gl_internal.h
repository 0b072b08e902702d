#pragma once
// Helpers shared by the files of GlGraphics; nothing outside platform/gfx includes this.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/graphics.h"

namespace plat::gl {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDeg = kPi / 180.0;

// The default program's sources.
extern const char* const kVertex;
extern const char* const kFragment;

inline std::uint32_t pack(Colour c, double alpha) {
  double a = std::clamp(alpha, 0.0, 1.0);
  std::uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  auto ab = static_cast<std::uint32_t>(std::lround(a * 255.0));
  return r | (g << 8) | (b << 16) | (ab << 24);
}

inline int frame_of(double frame, int frames) {
  if (frames <= 0) return 0;
  long f = static_cast<long>(std::floor(frame));
  f %= frames;
  if (f < 0) f += frames;
  return static_cast<int>(f);
}

void log_line(const std::string& s);
// Writes through a temporary file so a crash never leaves half a PNG.
// encode_png, then an atomic durable replacement of the file (plat::file_write).
bool write_png(const std::string& path, std::vector<std::uint8_t>& px, int w, int h, std::string& error);
// Points the batch vertex layout at `vbo`.
void attrib_pointers(GLuint vbo);

}  // namespace plat::gl
