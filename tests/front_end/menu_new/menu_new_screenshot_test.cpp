// Headless pictures of the new main menu at 1280 x 720, drawn by the OpenGL ES display
// into the build folder: the landscape with the radio greyed under its spinner and
// game 4 held down, and the first-run overlay with game 1 lifted and the hand on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "front_end/menu_old/menu_pack_hooks.h"
#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/hints/hand_help.h"
#include "shell/view/setup_view.h"
#include "tests/front_end/menu_new/menu_new_fixture.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;
using menu_new::Boot;
using menu_new::MenuGame;

struct Shot {
  std::unique_ptr<plat::SdlDisplay> display;
  std::string error;

  std::vector<std::uint8_t> take(const std::string& name, int& w, int& h) {
    const fs::path dir = COLOURS_SCREENSHOT_DIR;
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    if (!display->screenshot(path, error)) return {};
    return test::read_png(path, w, h);
  }
};

std::function<void(MenuGame&)> open_display(Shot& s, const std::function<void(MenuGame&)>& more = {}) {
  return [&s, more](MenuGame& m) {
    s.display = test::open_gl_display(m.e, 1280, 720, s.error);
    if (!s.display) return;
    m.e.install(std::make_shared<plat::SkeletonLibrary>());
    plat::use_graphics(m.e, nullptr);
    if (more) more(m);
  };
}

std::array<int, 4> at(const std::vector<std::uint8_t>& px, int w, double x, double y) {
  const ViewGlobals& v = view_globals();
  return test::rgba_at(px, w, static_cast<int>((x - v.view_x) * 1280 / v.view_width),
                       static_cast<int>((y - v.view_y) * 720 / v.view_height));
}

// Warm pixels (red, orange) in the picture of a button, which stands above its base
// line; the sky behind is blue, so it counts none of them.
int warm(const std::vector<std::uint8_t>& px, int w, const menu_button_new& b) {
  int n = 0;
  for (double dy = -90; dy <= -10; dy += 4) {
    for (double dx = -40; dx <= 40; dx += 4) {
      const auto p = at(px, w, b.x + dx, b.base_line + dy);
      n += p[0] > p[2] + 60;
    }
  }
  return n;
}

TEST(MenuNewScreenshot, TheRadioGreyedAndGameFourHeld) {
  Shot s;
  Boot b;
  b.missing_packs = {"sd/radio"};
  MenuGame m(b, open_display(s, [](MenuGame& g) {
               g.e.global<MenuPackHooks>().internet_state = [] { return true; };
             }));
  if (!s.display) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  m.revisit();
  menu_button_new* held = m.button(3);
  m.press(held);
  m.game.step(20);
  ASSERT_TRUE(held->mouse_down);
  int w = 0, h = 0;
  const auto px = s.take("menu_new_greyed_pressed.png", w, h);
  ASSERT_FALSE(px.empty()) << s.error;
  EXPECT_LT(warm(px, w, *m.button(11)), 3) << "the orange radio in grey";
  EXPECT_GT(warm(px, w, *m.button(4)), 20) << "the apple in colour";
  m.release(held);
  m.game.step();
}

TEST(MenuNewScreenshot, TheFirstRunOverlayWithGameOneLiftedAndTheHand) {
  Shot s;
  MenuGame m({}, open_display(s));
  if (!s.display) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  ASSERT_TRUE(m.game.step_until([&] { return m.e.exists<hand_help>(); }, 120));
  m.game.step(20);
  int w = 0, h = 0;
  const auto px = s.take("menu_new_first_run.png", w, h);
  ASSERT_FALSE(px.empty()) << s.error;
  // The sky dimmed; game 1 as bright as without the overlay.
  const auto sky = at(px, w, 520, 60);
  EXPECT_LT(sky[0] + sky[1] + sky[2], 400);
  const auto grape = at(px, w, m.button(0)->x, m.button(0)->base_line - 40);
  EXPECT_GT(grape[0] + grape[1] + grape[2], 300) << "game 1 bright above the overlay";
}

}  // namespace
