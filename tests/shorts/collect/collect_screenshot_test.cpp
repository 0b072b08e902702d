// Headless pictures of the collect scenes on the OpenGL ES display at 1280 x 720: the
// magic ball's burst and the boiler in a wrong ingredient's colour; three sheep seated
// in the trailer and the flock layered; the robot with two batteries in.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/scenes/collect/collect.h"
#include "tests/shorts/core/scene_shots.h"
#include "tests/support/test_game.h"

namespace {

TEST(CollectScreenshot, TheBallsBurstAndTheBoilerInAWrongColour) {
  shorts_test::SceneShots s;
  if (!s.open(2, kShortsRed, "red")) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  s.game.step(5);
  plat::Engine& e = s.game.engine();
  s.game.step(30);
  s.shot("short_2_potion.png");
  auto* ball = e.first<short_2_magic_ball>();
  ASSERT_TRUE(ball);
  ball->on_touch_press();
  s.game.step(4);
  EXPECT_GT(ball->system.count(), 0);
  s.shot("short_2_ball_burst.png");
  // A wrong ingredient straight into the boiler: the liquid shows its colour.
  short_2_item* wrong = nullptr;
  e.with<short_2_item>([&](short_2_item& i) {
    if (!wrong && i.col != kShortsRed && i.col != kShortsGrey) wrong = &i;
  });
  ASSERT_TRUE(wrong);
  wrong->done = true;
  wrong->x = wrong->targ_xx;
  wrong->y = wrong->targ_yy;
  wrong->on_path_end();
  s.game.step(20);
  s.shot("short_2_boiler_wrong.png");
}

TEST(CollectScreenshot, ThreeSheepSeatedAndTheFlockLayered) {
  shorts_test::SceneShots s;
  if (!s.open(4, kShortsBlue, "blue")) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  s.game.step(5);
  plat::Engine& e = s.game.engine();
  s.game.step(60);
  std::vector<short_4_sheep*> right, other;
  e.with<short_4_sheep>([&](short_4_sheep& p) { (p.col == kShortsBlue ? right : other).push_back(&p); });
  ASSERT_EQ(right.size(), 6u);
  for (int n = 0; n < 3; ++n) {
    short_4_sheep* p = right[static_cast<std::size_t>(n)];
    p->done = true;
    p->x = p->targ_xx;
    p->y = p->targ_yy;
    p->on_path_end();
    s.game.step(40);
  }
  // One sheep put down high on the meadow, one low: behind and smaller, in front and larger.
  const ShortsGlobals& g = shorts_globals();
  other[0]->x = g.g_x - 40 * g.g_scale;
  other[0]->y = g.g_y - 160 * g.g_scale;
  short_4_sheep::relayer(other[0]);
  other[1]->x = g.g_x - 150 * g.g_scale;
  other[1]->y = g.g_y + 110 * g.g_scale;
  short_4_sheep::relayer(other[1]);
  s.game.step(60);
  s.shot("short_4_sheep_seated.png");
}

TEST(CollectScreenshot, TheRobotWithTwoBatteriesIn) {
  shorts_test::SceneShots s;
  if (!s.open(12, kShortsGreen, "green")) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  s.game.step(5);
  plat::Engine& e = s.game.engine();
  s.game.step(30);
  s.shot("short_12_batteries.png");
  std::vector<short_12_battery*> right, other;
  e.with<short_12_battery>([&](short_12_battery& p) { (p.col == kShortsGreen ? right : other).push_back(&p); });
  ASSERT_FALSE(right.empty());
  ASSERT_FALSE(other.empty());
  const ShortsGlobals& g = shorts_globals();
  int n = 0;
  for (short_12_battery* b : {right[0], other[0]}) {
    b->md = true;
    b->x = g.g_x;
    b->y = g.g_y + 50 * g.g_scale;
    b->on_global_release();
    s.game.step(2);
    if (n++ == 0) s.shot("short_12_one_battery_in.png");
  }
  s.game.step(5);
  s.shot("short_12_two_batteries_in.png");
}

}  // namespace
