// Headless pictures of the boats game drawn by the OpenGL ES display at 1280 x
// 720: a route bending round a stone, then the ghost boat's hint.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "tests/action_games/boats/boats_fixture.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;

TEST(BoatsScreenshot, ARouteRoundAStoneThenTheGhostBoat) {
  auto owned = boatst::booted_game(false, 3);
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1280, 720, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  plat::use_graphics(e, nullptr);
  ASSERT_TRUE(test::boot_to_menu(game));
  shell_globals().current_mod = "en";
  services_globals().ad = 0;
  e.room_goto("room_g10");
  game.step(3);
  ASSERT_EQ(e.room_name(), "room_g10");
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);

  g10_boat& b = *e.first<g10_boat>();
  game.press_room(0, b.x, b.y);
  game.step();
  // Up beside the middle rock, then across it: the route bends round the rocks.
  double fx = b.x, fy = b.y;
  for (const auto& [tx, ty] : {std::pair{500.0, 330.0}, std::pair{720.0, 330.0}}) {
    const double sx = fx, sy = fy;
    for (int i = 1; i <= 18; ++i) {
      fx = sx + (tx - sx) * i / 18;
      fy = sy + (ty - sy) * i / 18;
      game.move_room(0, fx, fy);
      game.step();
    }
  }
  game.step(10);
  ASSERT_TRUE(e.first<g10_control>()->md) << "still drawing, short of the berths";
  const std::string route = (dir / "boats_route.png").string();
  ASSERT_TRUE(display->screenshot(route, error)) << error;
  game.release_room(0, fx, fy);
  game.step(20);

  ASSERT_TRUE(game.step_until([&] { return e.exists<g10_hboat>(); }, g10_control::kHintDelay + 5));
  game.step(30);
  const std::string ghost = (dir / "boats_hint.png").string();
  ASSERT_TRUE(display->screenshot(ghost, error)) << error;
}

}  // namespace
