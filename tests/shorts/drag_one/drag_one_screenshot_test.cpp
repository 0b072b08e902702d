// Headless pictures of the drag-one scenes on the OpenGL ES display at 1280 x 720: the
// boy's three two-colour balls before a drag, and the sock after a right patch.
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
#include "shorts/scenes/drag_one/drag_one.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

struct Shots {
  test::TestGame game{test::bare_options()};
  std::unique_ptr<plat::SdlDisplay> display;
  std::string error;

  // False when there is no display here.
  bool open(int scene, int target, const char* name, int second) {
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
    g.short_second_color = second;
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

TEST(DragOneScreenshot, TheBoysBallsBeforeTheDrag) {
  Shots s;
  if (!s.open(19, kShortsRed, "red", kShortsBlue)) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  s.shot("short_19_balls.png");
}

TEST(DragOneScreenshot, ThePlumbersPipes) {
  Shots s;
  if (!s.open(5, kShortsRed, "red", kNoColour)) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  s.shot("short_5_pipes.png");
}

TEST(DragOneScreenshot, TheSockAfterARightPatch) {
  Shots s;
  if (!s.open(6, kShortsRed, "red", kNoColour)) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  short_6_patch* right = nullptr;
  s.game.engine().with<short_6_patch>([&](short_6_patch& p) {
    if (p.col == kShortsRed) right = &p;
  });
  ASSERT_TRUE(right);
  right->mt_enable = true;
  const ShortsGlobals& g = shorts_globals();
  s.game.press_room(0, right->x, right->y);
  s.game.step();
  s.game.move_room(0, g.g_x - 100 * g.g_scale, g.g_y);
  s.game.step();
  s.game.release_room(0, g.g_x - 100 * g.g_scale, g.g_y);
  ASSERT_TRUE(s.game.step_until([&] { return right->image_alpha == 0; }, 60));
  s.game.step(20);
  s.shot("short_6_sock_right.png");
}

}  // namespace
