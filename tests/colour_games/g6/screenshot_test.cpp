// Headless pictures of the feed-the-animals game drawn by the OpenGL ES display: a
// five-apple task with the grey animal waiting, and the animal in its colour at its meal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gfx/sdl_display.h"
#include "platform/app/app.h"
#include "shell/colours/cols.h"
#include "tests/colour_games/g6/g6_fixture.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;

TEST(G6Screenshot, AFiveAppleTaskAndTheMeal) {
  auto owned = g6t::booted_game(false, 5);
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1024, 575, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  // The display's backend animates and draws skeletons once the library drives it.
  plat::use_graphics(e, nullptr);
  test::boot_to_menu(game);
  shell_globals().current_mod = "en";
  shell_globals().voice = 0;
  services_globals().ad = 0;
  e.room_goto("room_g6");
  game.step();
  ASSERT_EQ(e.room_name(), "room_g6");
  g6_restart();
  g6_restart();
  ASSERT_EQ(e.count<g6_apple>(), 5);
  ASSERT_TRUE(game.step_until([&] { return e.first<g6_char>()->block_drag == 0; }, 300));
  game.step(20);
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  const std::string task = (dir / "g6_five_apples.png").string();
  ASSERT_TRUE(display->screenshot(task, error)) << error;

  // Grey on its spot: the middle of its body has no colour.
  g6_char* a = e.first<g6_char>();
  int w = 0, h = 0;
  std::vector<std::uint8_t> px = test::read_png(task, w, h);
  ASSERT_EQ(w, 1024);
  const auto body = test::rgba_at(px, w, static_cast<int>(a->x), static_cast<int>(a->y) - 100);
  EXPECT_LE(std::abs(body[0] - body[1]) + std::abs(body[1] - body[2]), 6);

  // The meal as the right apple brings it.
  for (g6_apple* apple : game.all<g6_apple>()) {
    if (static_cast<int>(apple->image_index) == a->val) e.destroy(apple);
  }
  a->eat();
  game.step(20);
  const std::string meal = (dir / "g6_meal.png").string();
  ASSERT_TRUE(display->screenshot(meal, error)) << error;
}

}  // namespace
