// A headless picture of the open gate over the old main menu's background, drawn by
// the OpenGL ES display and written to the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "front_end/gate/background_cap.h"
#include "front_end/gate/gate_register.h"
#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/view/bg.h"
#include "shell/view/setup_view.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

bool near(const std::array<int, 4>& p, int rgb, int tolerance) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

TEST(GateScreenshot, TheOpenGateOverTheDimmedMenu) {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1024, 575, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  declare_rooms(e);
  for (const auto& r : e.rooms()) r->on_create([] { setup_view(); });
  register_gate(e);
  game.start("room_start");
  e.create<bg>(0, 0, 1000);
  e.room_goto("room_menu_old");
  game.step();
  e.rng().seed(7);
  ASSERT_TRUE(open_parental_gate());
  game.step(2);

  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  const std::string path = (dir / "gate_open.png").string();
  ASSERT_TRUE(display->screenshot(path, error)) << error;

  int w = 0, h = 0;
  const std::vector<std::uint8_t> px = test::read_png(path, w, h);
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 575);
  // The menu's painted sky (light blue, or a white cloud) under black at half alpha,
  // outside the panel.
  const auto dimmed = test::rgba_at(px, w, 60, 520);
  EXPECT_LE(std::max({dimmed[0], dimmed[1], dimmed[2]}), 134);
  EXPECT_GE(dimmed[2], dimmed[0]);
  EXPECT_GE(dimmed[2], 90);
  // The panel, a digit button, the close button.
  EXPECT_TRUE(near(test::rgba_at(px, w, 300, 150), 0xFFF1D0, 6));
  const buton_cap* digit = game.find<buton_cap>();
  EXPECT_TRUE(near(test::rgba_at(px, w, static_cast<int>(digit->x) - 30, static_cast<int>(digit->y)), 0xFFC804, 6));
  const close_cap* close = game.find<close_cap>();
  EXPECT_TRUE(near(test::rgba_at(px, w, static_cast<int>(close->x) - 18, static_cast<int>(close->y)), 0xFF2003, 6));
  // The question in its colour, in the band below its top.
  int question = 0;
  for (int y = 237; y < 280; ++y) {
    for (int x = 400; x < 640; ++x) question += near(test::rgba_at(px, w, x, y), 0xB5510D, 24);
  }
  EXPECT_GT(question, 60);
}

}  // namespace
