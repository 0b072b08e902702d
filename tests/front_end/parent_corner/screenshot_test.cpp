// Headless pictures of the parent corner at 1280 x 720 by the OpenGL ES
// display: the corner in English and in Arabic, the switches on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "platform/skeleton/skeleton_library.h"
#include "tests/front_end/parent_corner/pc_fixture.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;

// Boots a game per language on a real OpenGL ES display, runs the corner until its late-made terms
// link is there, and saves a picture. The file is only checked to decode to some pixels; how it
// looks is left to a person. Without a display the whole test is skipped.
TEST(ParentCornerScreenshot, TheCornerInEnglishAndArabic) {
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  for (const char *language : {"en", "ar"}) {
    // Declared before the game so that it is destroyed after it, as the game draws through it.
    std::unique_ptr<plat::SdlDisplay> display;
    std::string error;
    menu::MenuGame m(pc::boot(pc::in_language(language)),
                     [&](menu::MenuGame &g) {
                       display = test::open_gl_display(g.e, 1280, 720, error);
                       if (!display)
                         return;
                       g.e.install(std::make_shared<plat::SkeletonLibrary>());
                       plat::use_graphics(g.e, nullptr);
                     });
    // Checked out here because a return inside the callback leaves just the callback.
    if (!display)
      GTEST_SKIP() << "no OpenGL ES display here: " << error;
    m.e.room_goto("room_pc_new");
    m.game.step(20);
    ASSERT_EQ(m.e.room_name(), "room_pc_new");
    ASSERT_EQ(m.e.count<link_terms_of_use>(), 1);
    const std::string path =
        (dir / (std::string("corner_") + language + ".png")).string();
    ASSERT_TRUE(display->screenshot(path, error)) << error;
    int w = 0, h = 0;
    EXPECT_FALSE(test::read_png(path, w, h).empty());
  }
}

} // namespace
