// Headless pictures of the introduction scene's dog zoomed in over the stage, painted in
// two different target colours.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/view/setup_view.h"
#include "shorts/core/prepare_shorts.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/register.h"
#include "shorts/scenes/introduction/short_7_dog.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

// Opens the scene on a real OpenGL ES display, once for blue and once for red, waits for the dog
// to grow to full zoom and saves a picture of each. The engine is given its display, rooms and
// scene types before the game starts, and the colour globals are set before the room is entered.
TEST(IntroductionScreenshot, TheZoomedInDogInTwoColours) {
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
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  struct Target {
    int colour;
    const char* name;
  };
  for (const Target& t : {Target{kShortsBlue, "blue"}, Target{kShortsRed, "red"}}) {
    SCOPED_TRACE(t.name);
    ShortsGlobals& g = shorts_globals();
    g.short_color = t.colour;
    g.short_color_name = t.name;
    e.room_goto("rm_short_7_land");
    game.step(2);
    short_7_dog* dog = game.find<short_7_dog>();
    ASSERT_TRUE(dog);
    EXPECT_EQ(dog->col, t.colour);
    // The scale state is 0 both before the zoom begins and after it ends, so the size is tested
    // too: three times the stage scale, less a small rounding margin.
    ASSERT_TRUE(game.step_until([&] { return dog->image_xscale >= 3 * g.g_scale - 1e-5 && dog->scale_state == 0; }, 300));
    game.step();
    const std::string path = (dir / (std::string("introduction_dog_") + t.name + ".png")).string();
    EXPECT_TRUE(display->screenshot(path, error)) << error;
    // Back to the menu, so the next pass enters the scene afresh with its own colour.
    e.room_goto("room_menu_old");
    game.step(2);
  }
}

}  // namespace
