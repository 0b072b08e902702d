// Headless pictures of the exit dialog and the no-connection notice in the languages
// of every script family, drawn by the OpenGL ES display, written to the build folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "shell/dialogs/exit_dialog.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/dialogs/no_internet.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

// A stand-in for the menu behind the dialogs.
class backdrop : public plat::Instance {
  OBJECT(backdrop, plat::Instance)

 public:
  void on_draw() override {
    plat::Graphics& g = plat::eng().gfx();
    g.set_colour(0xE0B040);
    g.draw_rect(0, 0, 1024, 575, false);
    g.set_colour(0x3050D0);
    g.draw_circle(300, 200, 120, false);
    g.set_colour(plat::kWhite);
  }
};

// Pixels of the picture's middle band that are near white: the text.
int white_pixels(const std::string& path) {
  int w = 0, h = 0;
  const std::vector<std::uint8_t> px = test::read_png(path, w, h);
  if (px.empty()) return -1;
  int n = 0;
  for (int y = h / 3; y < 2 * h / 3; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto p = test::rgba_at(px, w, x, y);
      n += p[0] > 230 && p[1] > 230 && p[2] > 230;
    }
  }
  return n;
}

TEST(DialogScreenshots, ExitAndNoConnectionTextsInEveryScript) {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1024, 575, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  declare_rooms(e);
  game.start("room_menu_old");
  e.create<backdrop>(0, 0, 1000);
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  for (const std::string lang : {"en", "ru", "he", "ar", "ja", "zh", "ko", "hi", "th"}) {
    SCOPED_TRACE(lang);
    shell_globals().current_mod = lang;
    e.create<exit_dialog>(512, 287, -3000);
    game.step();
    const std::string exit_png = (dir / ("exit_" + lang + ".png")).string();
    ASSERT_TRUE(display->screenshot(exit_png, error)) << error;
    e.destroy_all<exit_dialog>();

    e.create<no_internet>(512, 287, -1000);
    game.step(2);
    const std::string notice_png = (dir / ("no_connection_" + lang + ".png")).string();
    ASSERT_TRUE(display->screenshot(notice_png, error)) << error;
    e.destroy_all<no_internet>();

    EXPECT_GT(white_pixels(exit_png), 200);
    EXPECT_GT(white_pixels(notice_png), 50);
  }
}

}  // namespace
