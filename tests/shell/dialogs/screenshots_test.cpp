// Headless pictures of the exit dialog and the no-connection notice in the languages
// of every script family, drawn by the OpenGL ES display, written to the build folder.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "shell/exit_dialog.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/no_internet.h"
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
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return -1;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  int n = 0;
  for (int y = c->h / 3; y < 2 * c->h / 3; ++y) {
    const Uint8* row = static_cast<const Uint8*>(c->pixels) + y * c->pitch;
    for (int x = 0; x < c->w; ++x) n += row[x * 4] > 230 && row[x * 4 + 1] > 230 && row[x * 4 + 2] > 230;
  }
  SDL_FreeSurface(c);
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
