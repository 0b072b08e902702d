#pragma once
// A headless OpenGL ES display for tests that look at pixels.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/sdl_display.h"

namespace plat {
class Engine;
}

namespace test {

// Opens a w x h offscreen display and makes it the engine's graphics; nullptr with
// the reason when no context can be had (the caller skips).
std::unique_ptr<plat::SdlDisplay> open_gl_display(plat::Engine& engine, int w, int h, std::string& error);

// The RGBA values of pixel (x, y) in rows of w RGBA pixels.
std::array<int, 4> rgba_at(const std::vector<std::uint8_t>& px, int w, int x, int y);

// A PNG's pixels as rows of w RGBA pixels, no padding; empty (w, h untouched) when it
// cannot be read.
std::vector<std::uint8_t> read_png(const std::string& path, int& w, int& h);

}  // namespace test
