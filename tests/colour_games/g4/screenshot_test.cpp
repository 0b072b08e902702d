// Headless pictures of the right-colour game drawn by the OpenGL ES display: a task as
// it opens, and just after a wrong press (the sad face beside the wrong button, the
// object tilted). Written to the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "colour_games/g4/g4_col.h"
#include "colour_games/g4/g4_obj.h"
#include "platform/gfx/sdl_display.h"
#include "shell/colours/cols.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "tests/colour_games/g4/g4_fixture.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;

bool near(const std::array<int, 4>& p, int value, int tolerance) {
  // Colour values carry red in the low byte.
  const int r = value & 0xFF, g = (value >> 8) & 0xFF, b = (value >> 16) & 0xFF;
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

TEST(G4Screenshot, ATaskAndTheSadFaceAfterAWrongPress) {
  auto owned = g4::booted_game(false, 3);
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1024, 575, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  test::boot_to_menu(game);
  shell_globals().current_mod = "en";
  shell_globals().voice = 0;
  services_globals().ad = 1;
  e.room_goto("room_g4");
  game.step();
  ASSERT_EQ(e.room_name(), "room_g4");
  ASSERT_TRUE(game.step_until([&] { return e.first<g4_obj>() && e.first<g4_obj>()->opaque(); }, 60));
  game.step(30);

  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  const std::string open_path = (dir / "g4_task.png").string();
  ASSERT_TRUE(display->screenshot(open_path, error)) << error;

  const g4_obj* obj = e.first<g4_obj>();
  const int row = static_cast<int>(obj->image_index);
  g4_col* wrong = nullptr;
  for (g4_col* b : game.all<g4_col>()) {
    if (b->col != row) wrong = b;
  }
  ASSERT_TRUE(wrong);
  game.press_room(0, wrong->x, wrong->y);
  game.step();
  game.release_room(0, wrong->x, wrong->y);
  // Into the face's fading third, where the object swings.
  ASSERT_TRUE(game.step_until([&] { return wrong->face_al < 0.97 && std::abs(obj->image_angle) > 6; }, 80));
  const std::string sad_path = (dir / "g4_wrong_press.png").string();
  ASSERT_TRUE(display->screenshot(sad_path, error)) << error;

  int w = 0, h = 0;
  const std::vector<std::uint8_t> px = test::read_png(sad_path, w, h);
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 575);
  // Room and screen match here: the view is the room.
  EXPECT_TRUE(near(test::rgba_at(px, w, static_cast<int>(wrong->x) + 40, static_cast<int>(wrong->y)),
                   cols.row(wrong->col)->value, 8));
  EXPECT_TRUE(near(test::rgba_at(px, w, static_cast<int>(obj->x), static_cast<int>(obj->y)),
                   cols.row(row)->value, 40));
}

}  // namespace
