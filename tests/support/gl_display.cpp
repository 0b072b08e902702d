/*
 * Gives pixel tests an SDL display without a window, and brings PNG files into the tightly packed
 * RGBA rows that rgba_at reads.
 */
#include "tests/support/gl_display.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <cstring>

#include "platform/runtime/engine.h"

namespace test {

std::unique_ptr<plat::SdlDisplay> open_gl_display(plat::Engine& engine, int w, int h, std::string& error) {
  // The final 0 keeps a video driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto display = std::make_unique<plat::SdlDisplay>();
  plat::DisplayOptions opt;
  opt.headless = true;
  opt.width = w;
  opt.height = h;
  if (!display->open(opt, error)) return nullptr;
  engine.set_graphics(display->graphics());
  return display;
}

std::array<int, 4> rgba_at(const std::vector<std::uint8_t>& px, int w, int x, int y) {
  // In rows of 10 pixels, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

std::vector<std::uint8_t> read_png(const std::string& path, int& w, int& h) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return {};
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) return {};
  w = c->w;
  h = c->h;
  std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    // Surface rows may end in padding, so the source advances by pitch and the target by w * 4.
    std::memcpy(&px[static_cast<size_t>(y) * w * 4], static_cast<std::uint8_t*>(c->pixels) + y * c->pitch, w * 4);
  }
  SDL_FreeSurface(c);
  return px;
}

}  // namespace test
