// A headless picture of the laundry during the wash: the bear dancing, the drum full
// of clothes in the target colour. Written to the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/colour_games/g8/g8_fixture.h"

namespace g8 {
namespace {

using G8Screenshot = G8Test;

TEST_F(G8Screenshot, TheTaskAndTheWash) {
  enter({"en", 0, 1});
  until_ready();
  game->step(10);
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  std::string error;
  ASSERT_TRUE(display->screenshot((dir / "g8_task.png").string(), error)) << error;

  const DrumPoint d = g8_drum_point();
  for (int k = 0; k < 2; ++k) {
    drag_to(targets().front(), d.x, d.y);
    release_at(d.x, d.y);
  }
  ASSERT_TRUE(game->step_until([&] { return anim(machine()) == "idle7"; }, 200));
  game->step(stiralka::kDrumShown + 5);
  ASSERT_TRUE(display->screenshot((dir / "g8_wash.png").string(), error)) << error;
}

}  // namespace
}  // namespace g8
