// Headless pictures, at 1280 × 720, of the stand-in art in the game: the boot logo, the exit
// dialog over a background, the no-connection notice and the celebration bear. Written to
// the build folder for review.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "platform/skeleton/skeleton_state.h"
#include "platform/app/app.h"
#include "shell/dialogs/exit_dialog.h"
#include "shell/game_over/game_over.h"
#include "shell/hints/hand_help.h"
#include "shell/dialogs/no_internet.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

// Shows a built-in image or skeleton by name, playing its default animation.
class shown : public plat::Instance {
  OBJECT(shown, plat::Instance)
};

struct Shot {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
};

Shot take(plat::SdlDisplay& d, const std::string& name) {
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  const std::string path = (dir / (name + ".png")).string();
  std::string error;
  EXPECT_TRUE(d.screenshot(path, error)) << error;
  Shot s;
  s.px = test::read_png(path, s.w, s.h);
  return s;
}

// Pixels whose colour is strong (not white, grey or black).
int coloured(const Shot& s) {
  int n = 0;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      auto p = test::rgba_at(s.px, s.w, x, y);
      n += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 80;
    }
  return n;
}

TEST(StandInScreens, LogoDialogNoticeAndBear) {
  // A returning English player goes from the logo straight to the main menu.
  test::TestGameOptions opt = test::returning_player_options();
  test::TestGame game{opt};
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1280, 720, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  // As the game's own start does: skeletons drawn and the built-in ones loaded by the display.
  plat::use_graphics(e, nullptr);
  game.start("room_start");

  game.step(20);
  const Shot logo_a = take(*display, "boot_logo_20");
  game.step(25);
  const Shot logo_b = take(*display, "boot_logo_45");
  EXPECT_GT(coloured(logo_a), 5000) << "the colour wheel";
  EXPECT_NE(logo_a.px, logo_b.px) << "the wheel turns";

  ASSERT_TRUE(game.step_until([&] { return e.room_name() == "room_menu_old"; }, 1200));
  game.step(30);
  take(*display, "menu_background");
  e.create<exit_dialog>(e.room()->width / 2.0, e.room()->height / 2.0, -3000);
  game.step();
  take(*display, "exit_dialog");
  e.destroy_all<exit_dialog>();

  e.create<no_internet>(e.room()->width / 2.0, e.room()->height / 2.0, -1000);
  game.step(2);
  take(*display, "no_internet");
  e.destroy_all<no_internet>();

  e.create<game_over>(e.room()->width / 2.0, e.room()->height / 2.0, -1000);
  game.step(20);
  const Shot bear = take(*display, "celebration_bear");
  EXPECT_GT(coloured(bear), 2000);
  e.destroy_all<game_over>();

  // The hint hand at its press, and the transition with its panels closed.
  const double cx = e.room()->width / 2.0, cy = e.room()->height / 2.0;
  e.create<hand_help>(cx, cy, -1000);
  game.step(14);
  take(*display, "hint_hand");
  e.destroy_all<hand_help>();
  shown* t = e.create<shown>(cx, cy, -1000);
  t->sprite_index = e.gfx().find_image("spr_transition");
  ASSERT_TRUE(plat::skeletons().is_skeleton(t->sprite_index));
  game.step(1);
  ASSERT_NE(plat::skeletons().state(*t), nullptr);
  plat::skeletons().state(*t)->set_animation("start");
  game.step(27);  // "start" loops: just before its end the panels have met
  const Shot closed = take(*display, "transition");
  // The night-sky panels cover the middle of the screen.
  const auto middle = test::rgba_at(closed.px, closed.w, closed.w / 2 - 200, closed.h / 2 + 200);
  EXPECT_LT(middle[0], 90);
  EXPECT_LT(middle[1], 90);
}

}  // namespace
