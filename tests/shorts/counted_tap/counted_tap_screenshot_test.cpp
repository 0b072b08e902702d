// Headless pictures of the wolves among the lambs: the clouds, the lambs and the wolves
// clipped to the stage, drawn by the OpenGL ES display at 1280 x 720 into the build folder.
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
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/core/shorts_shutters.h"
#include "shorts/register.h"
#include "shorts/scenes/counted_tap/counted_tap.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

struct Shot {
  test::TestGame game{test::bare_options()};
  std::unique_ptr<plat::SdlDisplay> display;
  std::string error;

  bool open(int scene, int target) {
    plat::Engine& e = game.engine();
    display = test::open_gl_display(e, 1280, 720, error);
    if (!display) return false;
    plat::use_graphics(e, nullptr);
    declare_rooms(e);
    register_shorts(e);
    game.start("room_menu_old");
    shell_globals().current_mod = "en";
    setup_view();
    prepare_shorts();
    shorts_globals().short_color = kShortsPalette[static_cast<std::size_t>(target)];
    shorts_globals().short_color_name = std::string(kShortsNameColors[static_cast<std::size_t>(target)]);
    e.room_goto(short_room_name(scene));
    game.step(2);
    shorts_shutters* sh = game.find<shorts_shutters>();
    return sh && game.step_until([&] { return short_get_anim(*sh) == "idle_open"; }, 200);
  }
  void shot(const std::string& name) {
    const fs::path dir = COLOURS_SCREENSHOT_DIR;
    fs::create_directories(dir);
    EXPECT_TRUE(display->screenshot((dir / name).string(), error)) << error;
  }
};

TEST(CountedTapScreenshot, TheWolvesAmongTheLambsClippedToTheStage) {
  Shot s;
  if (!s.open(9, 1)) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;  // red lambs
  auto* c = s.game.engine().first<short_9_contr>();
  ASSERT_TRUE(c);
  // A cloud half past the stage's left edge, and a wolf running out over its bottom.
  c->cnt1 = -120;
  short_9_lamb* w = nullptr;
  for (short_9_lamb* a : c->animals()) {
    if (a->correct && !w) w = a;
  }
  ASSERT_TRUE(w);
  w->on_touch_press();
  ASSERT_TRUE(s.game.step_until([&] { return w->run && short_get_anim(*w) == "run"; }, 200));
  s.game.step(22);
  s.shot("wolves_among_lambs.png");
}

TEST(CountedTapScreenshot, ThePopItInFiveRows) {
  Shot s;
  if (!s.open(8, 2)) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;  // green
  s.game.step(2);
  s.shot("pop_it.png");
}

}  // namespace
