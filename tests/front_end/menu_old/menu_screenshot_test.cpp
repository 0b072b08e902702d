// Headless pictures of the old main menu at 1280 x 720, drawn by the OpenGL ES display
// and written to the build folder: the grid in English, the grid in German with one
// game greyed and its spinner, and the first-run overlay with the lifted launcher and
// the hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/hints/hand_help.h"
#include "shell/view/setup_view.h"
#include "tests/front_end/menu_old/menu_fixture.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;
using menu::Boot;
using menu::MenuGame;

struct Shot {
  std::unique_ptr<plat::SdlDisplay> display;
  std::string error;

  // The picture's pixels; empty when it could not be taken.
  std::vector<std::uint8_t> take(const std::string& name, int& w, int& h) {
    const fs::path dir = COLOURS_SCREENSHOT_DIR;
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    if (!display->screenshot(path, error)) return {};
    return test::read_png(path, w, h);
  }
};

std::function<void(MenuGame&)> open_display(Shot& s) {
  return [&s](MenuGame& m) {
    s.display = test::open_gl_display(m.e, 1280, 720, s.error);
    if (!s.display) return;
    // The built-in skeletons again, into the display's graphics alone.
    m.e.install(std::make_shared<plat::SkeletonLibrary>());
    plat::use_graphics(m.e, nullptr);
  };
}

// Pixels in colour inside a button's tile.
int coloured(const std::vector<std::uint8_t>& px, int w, const btn_menu_item_parent_old& b) {
  const double sx = 1280 / view_globals().view_width, sy = 720 / view_globals().view_height;
  int n = 0;
  for (int dy = -60; dy <= 60; dy += 4) {
    for (int dx = -60; dx <= 60; dx += 4) {
      const auto p = test::rgba_at(px, w, static_cast<int>((b.x + dx - view_globals().view_x) * sx),
                                   static_cast<int>((b.y + dy - view_globals().view_y) * sy));
      n += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 40;
    }
  }
  return n;
}

// The pixel at a room position.
std::array<int, 4> at(const std::vector<std::uint8_t>& px, int w, double x, double y) {
  const double sx = 1280 / view_globals().view_width, sy = 720 / view_globals().view_height;
  return test::rgba_at(px, w, static_cast<int>((x - view_globals().view_x) * sx),
                       static_cast<int>((y - view_globals().view_y) * sy));
}

TEST(MenuScreenshot, TheGridInEnglish) {
  Shot s;
  MenuGame m({}, open_display(s));
  if (!s.display) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  m.revisit();
  m.game.step(3);
  int w = 0, h = 0;
  const auto px = s.take("grid_en.png", w, h);
  ASSERT_FALSE(px.empty()) << s.error;
  // Every game's picture in colour (the launcher's clapperboard is black and white).
  ASSERT_NE(m.button(15), nullptr);
  for (int n = 1; n <= 14; ++n) EXPECT_GT(coloured(px, w, *m.button(n)), 50) << n;
}

TEST(MenuScreenshot, TheGridInGermanWithAGameGreyedAndItsSpinner) {
  Shot s;
  Boot b;
  b.language = "de";
  MenuGame m(b, [&](MenuGame& g) {
    open_display(s)(g);
    MenuPackHooks& hooks = g.e.global<MenuPackHooks>();
    hooks.pack_for_room = [](const std::string& room) {
      return room == "room_g6" ? std::optional<MenuPack>(MenuPack{"apple_game", false}) : std::nullopt;
    };
    hooks.internet_state = [] { return true; };
  });
  if (!s.display) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  m.revisit();
  m.game.step(3);
  int w = 0, h = 0;
  const auto px = s.take("grid_de_greyed.png", w, h);
  ASSERT_FALSE(px.empty()) << s.error;
  EXPECT_FALSE(m.e.exists<btn_menu_item_parent_old>() && m.button(15));
  // Game 6's apple in grey; game 7 in colour.
  EXPECT_EQ(coloured(px, w, *m.button(6)), 0);
  EXPECT_GT(coloured(px, w, *m.button(7)), 50);
}

TEST(MenuScreenshot, TheFirstRunOverlayWithTheLiftedLauncherAndTheHand) {
  Shot s;
  MenuGame m({}, open_display(s));
  if (!s.display) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  ASSERT_TRUE(m.game.step_until([&] { return m.e.exists<hand_help>(); }, 120));
  m.game.step(20);
  int w = 0, h = 0;
  const auto px = s.take("first_run_en.png", w, h);
  ASSERT_FALSE(px.empty()) << s.error;
  // The launcher's white tile bright above the dimmed view; game 1's tile dimmed.
  const btn_menu_item_parent_old* l = m.button(15);
  const auto bright = at(px, w, l->x - 60, l->y - 50);
  EXPECT_GT(bright[0], 240);
  const auto dim = at(px, w, m.button(1)->x - 60, m.button(1)->y - 50);
  EXPECT_LT(dim[0], 150);
}

}  // namespace
