// Headless pictures of the drag-to-place scenes on the OpenGL ES display at 1280 x 720:
// the bird over the middle nest, clipped to the stage, and the cat with its cups.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/touch/mtPool.h"
#include "shell/view/setup_view.h"
#include "shorts/core/prepare_shorts.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/core/shorts_shutters.h"
#include "shorts/register.h"
#include "shorts/scenes/drag_place/drag_place.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

struct Shots {
  test::TestGame game{test::bare_options()};
  std::unique_ptr<plat::SdlDisplay> display;
  std::string error;

  // False when there is no display here.
  bool open(int scene, int target, const char* name) {
    plat::Engine& e = game.engine();
    display = test::open_gl_display(e, 1280, 720, error);
    if (!display) return false;
    plat::use_graphics(e, nullptr);
    declare_rooms(e);
    register_shorts(e);
    game.start("room_menu_old");
    e.create<mtPool>(0, 0, 100);  // the boot makes it in the game
    shell_globals().current_mod = "en";
    setup_view();
    prepare_shorts();
    ShortsGlobals& g = shorts_globals();
    g.short_color = target;
    g.short_color_name = name;
    e.room_goto(short_room_name(scene));
    game.step(2);
    shorts_shutters* sh = game.find<shorts_shutters>();
    EXPECT_TRUE(sh);
    EXPECT_TRUE(game.step_until([&] { return short_get_anim(*sh) == "idle_open"; }, 200));
    game.step(5);
    return true;
  }
  void shot(const std::string& name) {
    const fs::path dir = COLOURS_SCREENSHOT_DIR;
    fs::create_directories(dir);
    EXPECT_TRUE(display->screenshot((dir / name).string(), error)) << error;
  }
};

TEST(DragPlaceScreenshot, TheBirdOverTheMiddleNest) {
  Shots s;
  if (!s.open(3, kShortsRed, "red")) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  plat::Engine& e = s.game.engine();
  short_3_bird* b = e.first<short_3_bird>();
  ASSERT_TRUE(b);
  ASSERT_TRUE(s.game.step_until([&] { return b->stage == short_3_bird::kFlying; }, 200));
  short_3_nest* middle = nullptr;
  e.with<short_3_nest>([&](short_3_nest& n) {
    if (n.num == 1) middle = &n;
  });
  ASSERT_TRUE(middle);
  // Held still over the middle nest, low enough that the stage's edge cuts the nests.
  b->speed = 0;
  b->stage = short_3_bird::kHeld;
  b->x = middle->x;
  b->y = middle->y - 70 * shorts_globals().g_scale;
  s.game.step(2);
  s.shot("short_3_bird_over_nest.png");
  // Half over the stage's left edge: the soft clip shows.
  b->x = shorts_globals().g_x - 320 * shorts_globals().g_scale;
  s.game.step(2);
  s.shot("short_3_bird_at_edge.png");
}

TEST(DragPlaceScreenshot, TheCatAndItsCups) {
  Shots s;
  if (!s.open(18, kShortsRed, "red")) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  s.game.step(30);
  s.shot("short_18_cat_cups.png");
}

}  // namespace
