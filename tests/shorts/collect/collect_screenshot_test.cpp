// Headless pictures of the potion scene on the OpenGL ES display at 1280 x 720: the
// magic ball's burst, and the boiler in a wrong ingredient's colour.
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
#include "shorts/scenes/collect/collect.h"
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

TEST(CollectScreenshot, TheBallsBurstAndTheBoilerInAWrongColour) {
  Shots s;
  if (!s.open(2, kShortsRed, "red")) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  plat::Engine& e = s.game.engine();
  s.game.step(30);
  s.shot("short_2_potion.png");
  auto* ball = e.first<short_2_magic_ball>();
  ASSERT_TRUE(ball);
  ball->on_touch_press();
  s.game.step(4);
  EXPECT_GT(ball->system.count(), 0);
  s.shot("short_2_ball_burst.png");
  // A wrong ingredient straight into the boiler: the liquid shows its colour.
  short_2_item* wrong = nullptr;
  e.with<short_2_item>([&](short_2_item& i) {
    if (!wrong && i.col != kShortsRed && i.col != kShortsGrey) wrong = &i;
  });
  ASSERT_TRUE(wrong);
  wrong->done = true;
  wrong->x = wrong->targ_xx;
  wrong->y = wrong->targ_yy;
  wrong->on_path_end();
  s.game.step(20);
  s.shot("short_2_boiler_wrong.png");
}

}  // namespace
