// A headless picture of a talking cue: the bear leans in from an edge of the view over
// the open stage and sends out its waves.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/view/setup_view.h"
#include "shorts/core/prepare_shorts.h"
#include "shorts/core/short_contr.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_shutters.h"
#include "shorts/register.h"
#include "tests/shorts/core/ogg_voice.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

TEST(PresenterScreenshot, TheBearLeansInWithItsWaves) {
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
  e.room_goto("rm_short_3_land");
  game.step(2);
  shorts_shutters* sh = game.find<shorts_shutters>();
  ASSERT_TRUE(sh);
  game.write_file("en/" + game.find<short_contr>()->intro_voice() + ".ogg", shorts_test::ogg_voice(300));
  ASSERT_TRUE(game.step_until([&] { return short_get_anim(*sh) == "idle_open"; }, 200));
  shorts_bear* bear = game.find<shorts_bear>();
  ASSERT_TRUE(bear);
  ASSERT_TRUE(game.step_until([&] { return bear->state == 0 || bear->state == 2; }, 5));
  game.step(30);  // leaned in, three waves out
  EXPECT_DOUBLE_EQ(std::abs(bear->image_angle), 45);
  int waves = 0;
  e.with<shorts_bear_soundwave>([&](shorts_bear_soundwave&) { ++waves; });
  EXPECT_GE(waves, 2);

  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  const std::string path = (dir / "presenter_talking.png").string();
  EXPECT_TRUE(display->screenshot(path, error)) << error;
}

}  // namespace
