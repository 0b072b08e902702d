// A headless picture of the radio drawn by the OpenGL ES display at 1280 x 720: tuned
// to the asked colour, its notes pouring out and the equalizer's arrow built.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "tests/action_games/radio/radio_fixture.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;

TEST(RadioScreenshot, TunedWithItsNotesAndTheArrow) {
  auto owned = radiot::booted_game(false, 3);
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1280, 720, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  plat::use_graphics(e, nullptr);
  test::boot_to_menu(game);
  shell_globals().current_mod = "en";
  shell_globals().voice = 0;
  services_globals().ad = 0;
  e.room_goto("room_g12");
  game.step(2);
  ASSERT_EQ(e.room_name(), "room_g12");
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  game.step(10);
  std::string task = (dir / "radio_task.png").string();
  ASSERT_TRUE(display->screenshot(task, error)) << error;

  radio& r = *e.first<radio>();
  // A colour that shows against the white of the notes' picture.
  while (r.required_color == 6) r.user_event(0);
  game.step();
  colorwave* asked = nullptr;
  e.with<colorwave>([&](colorwave& s) {
    if (s.color == get_radio_color(r.required_color)) asked = &s;
  });
  ASSERT_TRUE(asked);
  e.first<indicator>()->x = asked->x + asked->width / 2;
  ASSERT_TRUE(game.step_until([&] { return !e.first<equalizer>()->lock; }, 200));
  game.step(40);
  const std::string tuned = (dir / "radio_tuned.png").string();
  ASSERT_TRUE(display->screenshot(tuned, error)) << error;
  EXPECT_GT(e.first<note_emitter>()->system.count(), 10);
}

}  // namespace
