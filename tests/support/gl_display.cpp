#include "tests/support/gl_display.h"

#include <cstdlib>

#include "platform/runtime/engine.h"

namespace test {

std::unique_ptr<plat::SdlDisplay> open_gl_display(plat::Engine& engine, int w, int h, std::string& error) {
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
  const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace test
