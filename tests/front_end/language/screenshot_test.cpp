// Headless pictures of the language screen by the OpenGL ES display at 1280 x 720: the
// list on a first launch in Dutch, the fallback menu in German, and the bar at about half.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gfx/sdl_display.h"
#include "tests/front_end/language/language_fixture.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;
using language_test::LanguageScreen;
using language_test::ScreenSetup;

// Each of the three blocks boots its own LanguageScreen, attaches the display before the screen
// opens, drives it to one state and saves a PNG. The first block skips the whole test when no
// display can be opened, so the later blocks count a missing display as a failure.
TEST(LanguageScreenshot, ListFallbackMenuAndBar) {
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  std::string error;
  {
    ScreenSetup set{"nl"};
    set.gl = true;
    LanguageScreen s(set);
    auto display = test::open_gl_display(s.e(), 1280, 720, error);
    if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
    s.open();
    s.game->step(10);
    ASSERT_TRUE(display->screenshot((dir / "list_nl.png").string(), error)) << error;
  }
  {
    ScreenSetup set{"de", false, true, 5};
    set.gl = true;
    LanguageScreen s(set);
    auto display = test::open_gl_display(s.e(), 1280, 720, error);
    ASSERT_TRUE(display) << error;
    s.add_pack("de", 2 * 1024 * 1024);
    s.open();
    s.game->step();  // the first drawn frame
    // The notice has to be gone before the picture is taken, or it would be in it; the wait is
    // bounded at 400 steps.
    ASSERT_TRUE(s.game->step_until([&] { return !s.e().exists<no_internet>(); }, 400));
    s.game->step(2);
    ASSERT_TRUE(display->screenshot((dir / "fallback_de.png").string(), error)) << error;
  }
  {
    ScreenSetup set{"de"};
    set.gl = true;
    LanguageScreen s(set);
    auto display = test::open_gl_display(s.e(), 1280, 720, error);
    ASSERT_TRUE(display) << error;
    s.packs().set_next_answer(R"({"r":"start","size":100})");
    s.open();
    // A downloaded_size of 50 over a total_size of 100 is the 0.5 that shown must have reached
    // after three steps.
    s.game->async("asset_packs", {{"id", std::string("asset_packs")},
                                  {"status", std::string("download")},
                                  {"total_size", 100.0},
                                  {"downloaded_size", 50.0}});
    s.game->step(3);
    EXPECT_NEAR(s.ctl()->shown, 0.5, 0.01);
    ASSERT_TRUE(display->screenshot((dir / "bar_half.png").string(), error)) << error;
  }
}

}  // namespace
