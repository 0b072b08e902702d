// Headless pictures of the play at 1280 x 720: the cannon pulled with its row of dots,
// a ball in flight with its trail, and a block breaking in splinters. Written to the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/action_games/birds_attack/play_fixture.h"

namespace {

std::string shot_path(const std::string& name) {
  const std::filesystem::path dir = COLOURS_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

TEST(BirdsAttackPlayScreenshot, ThePulledCannonAndABreakingBlock) {
  g14play::Play p(5, "", 0, 0, true);
  if (!p.display) GTEST_SKIP() << "no OpenGL ES display here: " << p.gl_error;
  ASSERT_TRUE(p.until_turn_2());
  gun* g = p.cannon();
  const double cx = g->pull_centre().x, cy = g->pull_centre().y;
  p.game->press_room(0, cx, cy);
  p.game->move_room(0, cx - 3, cy);
  p.step(2);
  p.game->move_room(0, cx - 110, cy + 12);
  p.step(30);
  std::string error;
  ASSERT_TRUE(p.display->screenshot(shot_path("g14_pull.png"), error)) << error;
  p.game->release_room(0, cx - 110, cy + 12);
  p.step(14);
  ASSERT_TRUE(p.display->screenshot(shot_path("g14_flight.png"), error)) << error;

  // The highest block breaks, as a ball of its colour breaks it.
  parentBlock* target = nullptr;
  p.e->with<parentBlock>([&](parentBlock& b) {
    if (!target || b.y < target->y) target = &b;
  });
  ASSERT_TRUE(target);
  p.view().x = std::clamp(target->x - p.view().w / 2, 0.0, 2880 - p.view().w);
  p.e->destroy_all<ball>();
  p.e->destroy(target);
  p.step(5);
  ASSERT_TRUE(p.display->screenshot(shot_path("g14_break.png"), error)) << error;
}

}  // namespace
