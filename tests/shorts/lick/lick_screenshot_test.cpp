// A headless picture of the lick scene: the tongue stretched towards the right-hand ice
// cream and licking it, drawn by the OpenGL ES display at 1280 x 720 into the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/scenes/lick/lick.h"
#include "tests/shorts/core/scene_shots.h"
#include "tests/support/test_game.h"

namespace {

TEST(LickScreenshot, TheTongueStretchedTowardsTheRightIceCreamInItsColour) {
  shorts_test::SceneShots s;
  if (!s.open_palette(11, 3)) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;  // orange
  plat::Engine& e = s.game.engine();
  auto* c = e.first<short_11_contr>();
  ASSERT_TRUE(c);
  short_11_tongue* t = c->tongue();
  short_11_ice* ic = c->ice(2);
  const ShortsGlobals& g = shorts_globals();
  const double k = g.g_scale;
  t->mt_enable = true;
  const double press_y = t->y - 100 * k;
  if (!e.first<mtPool>()) e.create<mtPool>(0, 0, 0);  // the boot's
  s.game.step(3);
  s.game.press_room(0, t->x, press_y);
  s.game.step();
  const double dir = std::clamp((g.g_x - ic->x) / 7, -29.0, 29.0);
  const double dist = (180 * k - (ic->y - 20 * k - g.g_y)) / 0.65;
  const double py = press_y - dist / k;
  s.game.move_room(0, t->x - std::tan(dir * 3.14159265358979 / 180) * (t->y - py), py);
  const bool licked = s.game.step_until([&] { return ic->stage >= 2; }, 60);
  ASSERT_TRUE(licked) << t->press << " dir " << t->dir << " dist " << t->dist << " tip " << t->t_x << "," << t->t_y
                      << " ice " << ic->x << "," << ic->y << " s " << k << " centre " << g.g_x << "," << g.g_y;
  EXPECT_EQ(t->col, ic->col);
  s.shot("lick_tongue_right.png");
}

}  // namespace
