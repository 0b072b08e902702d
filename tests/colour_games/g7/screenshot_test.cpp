// Headless pictures of the mix-colours game drawn by the OpenGL ES display: a task as it
// opens, a paint can held on the way, just after a wrong pour (the mixing can showing the
// half-and-half mix, its target marks fading) and the jump after the right one. Written to
// the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "colour_games/g7/banka.h"
#include "colour_games/g7/banka_idle.h"
#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "platform/skeleton/skeleton_state.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "shell/utilities/utilities.h"
#include "tests/colour_games/g7/g7_fixture.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;

bool near(const std::array<int, 4>& p, int value, int tolerance) {
  // Colour values carry red in the low byte.
  const int r = value & 0xFF, g = (value >> 8) & 0xFF, b = (value >> 16) & 0xFF;
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

TEST(G7Screenshot, ATaskAHeldCanAWrongPourAndARightOne) {
  auto owned = g7::booted_game(false, 5);
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1024, 575, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  // The skeletons drawn by the display, as the game's own start loads them.
  plat::use_graphics(e, nullptr);
  test::boot_to_menu(game);
  g7::enter(game, {"en", 0, 1});
  game.step(40);

  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  const std::string task_path = (dir / "g7_task.png").string();
  ASSERT_TRUE(display->screenshot(task_path, error)) << error;

  banka* mix = e.first<banka>();
  banka_idle* wrong = nullptr;
  for (banka_idle* c : game.all<banka_idle>()) {
    if (c->col != mix->succes) wrong = c;
  }
  ASSERT_TRUE(wrong);
  const int wrong_colour = wrong->col;
  game.press_room(0, wrong->x, wrong->y);
  game.step();
  game.move_room(0, 700, 300);
  game.step(3);
  ASSERT_TRUE(display->screenshot((dir / "g7_held.png").string(), error)) << error;

  game.move_room(0, mix->x, mix->y);
  game.step(2);
  game.release_room(0, mix->x, mix->y);
  ASSERT_EQ(get_anim(*mix), "action");
  // The mix has spread while the marks fade.
  ASSERT_TRUE(game.step_until([&] { return mix->marks < 0.35; }, 30));
  EXPECT_GT(mix->marks, 0.2);
  const std::string wrong_path = (dir / "g7_wrong_pour.png").string();
  ASSERT_TRUE(display->screenshot(wrong_path, error)) << error;

  int w = 0, h = 0;
  const std::vector<std::uint8_t> px = test::read_png(wrong_path, w, h);
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 575);
  // The result on top of the mixing can's paint, 100 px above its centre.
  EXPECT_TRUE(near(test::rgba_at(px, w, static_cast<int>(mix->x), static_cast<int>(mix->y) - 100), mix->coler, 40))
      << "the mix of " << wrong_colour << " and " << mix->defaulte;
  EXPECT_FALSE(wrong->visible);

  // Then the right paint: the target on top and the can jumping for joy.
  game.release_room(0, mix->x, mix->y);
  ASSERT_TRUE(game.step_until([&] { return get_anim(*mix) == "idle"; }, 200));
  banka_idle* right = nullptr;
  for (banka_idle* c : game.all<banka_idle>()) {
    if (c->col == mix->succes) right = c;
  }
  ASSERT_TRUE(right);
  game.press_room(1, right->x, right->y);
  game.step();
  game.move_room(1, mix->x, mix->y);
  ASSERT_TRUE(game.step_until([&] { return get_anim(*mix) == "correct" && mix->skeleton->frame() > 12; }, 120));
  const std::string right_path = (dir / "g7_right_pour.png").string();
  ASSERT_TRUE(display->screenshot(right_path, error)) << error;
  game.release_room(1, mix->x, mix->y);
}

}  // namespace
