// A headless picture of the roadmap in Japanese at 1280 x 720 by the OpenGL ES
// display.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "front_end/roadmap/roadmap_text_parent.h"
#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "platform/skeleton/skeleton_library.h"
#include "tests/front_end/parent_corner/pc_fixture.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;

// Boots the game with Japanese in force, steps the roadmap room for ten frames and saves what the
// display shows as a PNG.
TEST(RoadmapScreenshot, TheRoadmapInJapanese) {
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  // Declared before m, so the display outlives the game it is opened for.
  std::unique_ptr<plat::SdlDisplay> display;
  std::string error;
  menu::MenuGame m(pc::boot(pc::in_language("ja")), [&](menu::MenuGame &g) {
    display = test::open_gl_display(g.e, 1280, 720, error);
    if (!display)
      return;
    g.e.install(std::make_shared<plat::SkeletonLibrary>());
    plat::use_graphics(g.e, nullptr);
  });
  // GTEST_SKIP returns only from the function it stands in, so the boot callback leaves the
  // display null and the skip happens here.
  if (!display)
    GTEST_SKIP() << "no OpenGL ES display here: " << error;
  m.e.room_goto("room_roadmap");
  m.game.step(10);
  ASSERT_EQ(m.e.room_name(), "room_roadmap");
  m.e.with<roadmap_text_parent>(
      [](roadmap_text_parent &t) { EXPECT_NE(t.text_img, -1); });
  const std::string path = (dir / "roadmap_ja.png").string();
  ASSERT_TRUE(display->screenshot(path, error)) << error;
}

} // namespace
