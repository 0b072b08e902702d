// A headless picture of the lick scene: the tongue stretched towards the right-hand ice
// cream and licking it, drawn by the OpenGL ES display at 1280 x 720 into the build folder.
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
#include <algorithm>
#include <cmath>

#include "shorts/scenes/lick/lick.h"
#include "shell/touch/mtPool.h"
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

TEST(LickScreenshot, TheTongueStretchedTowardsTheRightIceCreamInItsColour) {
  Shot s;
  if (!s.open(11, 3)) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;  // orange
  plat::Engine& e = s.game.engine();
  auto* c = e.first<short_11_contr>();
  ASSERT_TRUE(c);
  short_11_tongue* t = c->tongue();
  short_11_ice* ic = c->ice(2);
  const ShortsGlobals& g = shorts_globals();
  const double k = g.g_scale;
  t->mt_enable = true;
  const double press_y = t->y - 100 * k;
  if (!e.first<mtPool>()) e.create<mtPool>(0, 0, 0);  // the boot's
  s.game.step(3);
  s.game.press_room(0, t->x, press_y);
  s.game.step();
  const double dir = std::clamp((g.g_x - ic->x) / 7, -29.0, 29.0);
  const double dist = (180 * k - (ic->y - 20 * k - g.g_y)) / 0.65;
  const double py = press_y - dist / k;
  s.game.move_room(0, t->x - std::tan(dir * 3.14159265358979 / 180) * (t->y - py), py);
  const bool licked = s.game.step_until([&] { return ic->stage >= 2; }, 60);
  ASSERT_TRUE(licked) << t->press << " dir " << t->dir << " dist " << t->dist << " tip " << t->t_x << "," << t->t_y
                      << " ice " << ic->x << "," << ic->y << " s " << k << " centre " << g.g_x << "," << g.g_y;
  EXPECT_EQ(t->col, ic->col);
  s.shot("lick_tongue_right.png");
}

}  // namespace
