// Headless pictures of a scene room's end bar at 1280 x 1000: unseen below the stage
// before the finish, risen inside it with next and restart after.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "shell/view/setup_view.h"
#include "shorts/core/choose_color_game.h"
#include "shorts/core/prepare_shorts.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_contr.h"
#include "shorts/core/shorts_panel_btns.h"
#include "shorts/core/shorts_shutters.h"
#include "shorts/register.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

// As red, green and blue this is 255, 231 and 168.
constexpr int kBar = 0xFFE7A8;

// Compares channel by channel and ignores alpha. With a tolerance of 12, a green between 219 and
// 243 still counts as the bar's 231.
bool near(const std::array<int, 4>& p, int rgb, int tolerance) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

// The rows of the picture, from y0 to y1, at x, that show the bar's colour.
int bar_rows(const std::vector<std::uint8_t>& px, int x, int y0, int y1) {
  int n = 0;
  // y1 itself is left out, and the picture is taken to be 1280 pixels wide, so the display's width
  // must stay in step with this number.
  for (int y = y0; y < y1; ++y) n += near(test::rgba_at(px, 1280, x, y), kBar, 12);
  return n;
}

TEST(EndBarScreenshot, UnseenBeforeTheFinishRisenInsideTheStageAfter) {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1280, 1000, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  plat::use_graphics(e, nullptr);
  declare_rooms(e);
  register_shorts(e);
  game.start("room_menu_old");
  shell_globals().current_mod = "en";
  services_globals().shorts_game_end = 1;
  // The size is set before setup_view(), and the shorts are prepared after both, so that the scene
  // is laid out for this display.
  e.set_display(1280, 1000);
  setup_view();
  prepare_shorts([] { choose_color_game(); });
  e.room_goto("rm_short_5_land");
  game.step(2);
  shorts_shutters* sh = game.find<shorts_shutters>();
  ASSERT_TRUE(sh);
  ASSERT_TRUE(game.step_until([&] { return short_get_anim(*sh) == "idle_open"; }, 200));
  game.step();

  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  auto shot = [&](const std::string& name) {
    const std::string path = (dir / name).string();
    EXPECT_TRUE(display->screenshot(path, error)) << error;
    int w = 0, h = 0;
    // The pixels are read back from the written file, so the checks see the same picture that is
    // kept on disk.
    return test::read_png(path, w, h);
  };
  // The stage: 920 px square in the middle, its bottom edge at y 959.
  std::vector<std::uint8_t> before = shot("end_bar_before.png");
  EXPECT_EQ(bar_rows(before, 640, 0, 1000), 0) << "no part of the bar shows";

  game.find<short_contr>()->user_event(2);
  shorts_panel_btns* bar = game.find<shorts_panel_btns>();
  ASSERT_TRUE(game.step_until([&] { return bar->finish_move; }, 100));
  game.step(3);
  std::vector<std::uint8_t> risen = shot("end_bar_risen.png");
  EXPECT_GT(bar_rows(risen, 640, 700, 958), 100) << "the bar stands inside the stage";
  // Starts three rows below the edge at 959, so a blended edge row is not counted.
  EXPECT_EQ(bar_rows(risen, 640, 962, 1000), 0) << "nothing below the stage's edge";
  // The stage spans x 180 to 1100, as (1280 - 920) / 2 is 180, so x 60 lies well outside it.
  EXPECT_EQ(bar_rows(risen, 60, 0, 1000), 0) << "nothing beside the stage";
}

}  // namespace
