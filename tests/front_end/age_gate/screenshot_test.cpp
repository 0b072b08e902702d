// Headless pictures of the age gate by the OpenGL ES display at 1280 x 720: the window
// before a choice, the wheel open on "----" in German, and the window after a choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "front_end/age_gate/age_input_list.h"
#include "front_end/age_gate/age_input_window.h"
#include "platform/gfx/sdl_display.h"
#include "shell/globals.h"
#include "shell/touch/mtPool.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

// Leaves the room unstarted, so that the caller can attach the display first and have the gate
// drawn by it from its first frame.
std::unique_ptr<test::TestGame> gate_game(const std::string& lang) {
  test::TestGameOptions o;
  o.first_room.clear();
  o.platform_ini = "[device]\nyear=2026\n";
  auto g = std::make_unique<test::TestGame>(o);
  shell_globals().current_mod = lang;
  return g;
}

TEST(AgeGateScreenshot, WindowWheelAndChoice) {
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  for (const char* lang : {"en", "de"}) {
    auto game = gate_game(lang);
    plat::Engine& e = game->engine();
    std::string error;
    // Declared after the game, so it is destroyed before the engine it was opened on. Where no
    // display can be opened the whole test is skipped, not just this language.
    auto display = test::open_gl_display(e, 1280, 720, error);
    if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
    game->start("rm_age_input");
    e.create<mtPool>(0, 0, 0);
    game->step(20);
    const std::string tag = lang;
    ASSERT_TRUE(display->screenshot((dir / ("window_" + tag + ".png")).string(), error)) << error;

    age_input_window* w = e.first<age_input_window>();
    ASSERT_NE(w, nullptr);
    // Opened by a direct call, without a tap. No year is chosen yet, so the wheel stands on its
    // blank row for the picture.
    w->open_wheel();
    game->step(10);
    ASSERT_TRUE(display->screenshot((dir / ("wheel_" + tag + ".png")).string(), error)) << error;

    age_input_list* wheel = e.first<age_input_list>();
    ASSERT_NE(wheel, nullptr);
    // Row 36 lies past the blank row 14 and so means age 35. The frames before event 1 let the
    // wheel take over the new offset.
    wheel->offset = 36 * age_input_list::kRow;
    game->step(10);
    wheel->user_event(1);
    game->step(10);
    ASSERT_TRUE(w->chosen);
    EXPECT_EQ(w->age, 35);
    ASSERT_TRUE(display->screenshot((dir / ("chosen_" + tag + ".png")).string(), error)) << error;
  }
}

}  // namespace
