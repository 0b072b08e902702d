// Headless pictures of the birds-feeding game drawn by the OpenGL ES display at
// 1280 x 720: a fat bird on the sagging wire, then the snap with its feathers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "tests/action_games/birds_feeding/birds_fixture.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;

TEST(BirdsScreenshot, AFatBirdOnTheSaggingWireThenTheSnap) {
  auto owned = birdst::booted_game(birdst::Boot{.seed = 3, .recording = false, .leave_out = {}});
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1280, 720, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  plat::use_graphics(e, nullptr);
  ASSERT_TRUE(test::boot_to_menu(game));
  birdst::enter(game);
  ASSERT_EQ(e.room_name(), "room_g11");
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);

  bird& b = *e.first<bird>();
  birds_controller& c = *e.first<birds_controller>();
  // A colour that reads on the meadow and against the grey of the small birds.
  while (b.color == 6 || b.color == 7 || b.color == 1) c.user_event(1);
  game.step(150);
  for (int i = 0; i < 3; ++i) {
    b.user_event(0);
    game.step(20);
  }
  game.step(60);
  const std::string fat = (dir / "birds_fat.png").string();
  ASSERT_TRUE(display->screenshot(fat, error)) << error;

  b.user_event(0);
  ASSERT_TRUE(game.step_until([&] { return c.free_wire_seq; }, 200));
  game.step(12);
  const std::string snap = (dir / "birds_snap.png").string();
  ASSERT_TRUE(display->screenshot(snap, error)) << error;
  EXPECT_GT(c.feathers.count(), 20);
}

}  // namespace
