// Headless pictures of levels 0 and 47 as built, the view widened over the plateau as the
// play will show it. Written to the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "action_games/birds_attack/g14_objects.h"
#include "platform/gfx/sdl_display.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

TEST(BirdsAttackScreenshot, LevelsAsBuilt) {
  for (int level : {0, 47}) {
    test::TestGameOptions o;
    o.first_room.clear();
    o.files = {{"save.ini", "[birds_attack]\ncur_level = " + std::to_string(level) + "\n"}};
    test::TestGame game(o);
    plat::Engine& e = game.engine();
    std::string error;
    auto display = test::open_gl_display(e, 1280, 720, error);
    if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
    game.start("room_g14");
    game.step(3);
    plat::View& v = e.view();
    v.w = 1024 * 1.3;
    v.h = 575 * 1.3;
    v.x = 560;
    v.y = 575 - v.h;
    game.step(2);
    const std::filesystem::path dir = COLOURS_SCREENSHOT_DIR;
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(display->screenshot((dir / ("g14_level_" + std::to_string(level) + ".png")).string(), error))
        << error;
  }
}

}  // namespace
