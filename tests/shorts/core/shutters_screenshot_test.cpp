// Headless pictures of a scene room's shutters, closed, opening and open, drawn by the
// OpenGL ES display at 1280 x 720 and written to the build folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/view/setup_view.h"
#include "shorts/core/prepare_shorts.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/shorts_shutters.h"
#include "shorts/register.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

bool near(const std::array<int, 4>& p, int rgb, int tolerance) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

TEST(ShuttersScreenshot, ClosedOpeningOpen) {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1280, 720, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  plat::use_graphics(e, nullptr);  // skeletons animate and draw on this display
  declare_rooms(e);
  register_shorts(e);
  game.start("room_menu_old");
  shell_globals().current_mod = "en";
  setup_view();
  prepare_shorts();
  e.room_goto("rm_short_5_land");
  game.step(2);  // the change, then a whole frame drawn
  shorts_shutters* sh = game.find<shorts_shutters>();
  ASSERT_TRUE(sh);

  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  auto shot = [&](const std::string& name) {
    const std::string path = (dir / name).string();
    EXPECT_TRUE(display->screenshot(path, error)) << error;
    int w = 0, h = 0;
    std::vector<std::uint8_t> px = test::read_png(path, w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    return px;
  };
  // The stage is 576 px square in the middle of the display; a panel meets the other at x 640.
  const int panel = 0x3F6FB5;
  std::vector<std::uint8_t> closed = shot("shutters_closed.png");
  EXPECT_TRUE(near(test::rgba_at(closed, 1280, 500, 360), panel, 24));
  EXPECT_TRUE(near(test::rgba_at(closed, 1280, 780, 360), panel, 24));
  EXPECT_FALSE(near(test::rgba_at(closed, 1280, 200, 360), panel, 24)) << "nothing outside the stage";

  ASSERT_TRUE(game.step_until([&] { return short_get_anim(*sh) == "action_open"; }, 100));
  game.step(15);
  shot("shutters_opening.png");

  ASSERT_TRUE(game.step_until([&] { return short_get_anim(*sh) == "idle_open"; }, 100));
  game.step();
  std::vector<std::uint8_t> open = shot("shutters_open.png");
  EXPECT_FALSE(near(test::rgba_at(open, 1280, 500, 360), panel, 24));
  EXPECT_FALSE(near(test::rgba_at(open, 1280, 780, 360), panel, 24));
}

}  // namespace
