// Headless pictures of the drag-to-place scenes on the OpenGL ES display at 1280 x 720:
// the bird over the middle nest, clipped to the stage, and the cat with its cups.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/scenes/drag_place/drag_place.h"
#include "tests/shorts/core/scene_shots.h"
#include "tests/support/test_game.h"

namespace {

TEST(DragPlaceScreenshot, TheBirdOverTheMiddleNest) {
  shorts_test::SceneShots s;
  if (!s.open(3, kShortsRed, "red")) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  s.game.step(5);
  plat::Engine& e = s.game.engine();
  short_3_bird* b = e.first<short_3_bird>();
  ASSERT_TRUE(b);
  ASSERT_TRUE(s.game.step_until([&] { return b->stage == short_3_bird::kFlying; }, 200));
  short_3_nest* middle = nullptr;
  e.with<short_3_nest>([&](short_3_nest& n) {
    if (n.num == 1) middle = &n;
  });
  ASSERT_TRUE(middle);
  // Held still over the middle nest, low enough that the stage's edge cuts the nests.
  b->speed = 0;
  b->stage = short_3_bird::kHeld;
  b->x = middle->x;
  b->y = middle->y - 70 * shorts_globals().g_scale;
  s.game.step(2);
  s.shot("short_3_bird_over_nest.png");
  // Half over the stage's left edge: the soft clip shows.
  b->x = shorts_globals().g_x - 320 * shorts_globals().g_scale;
  s.game.step(2);
  s.shot("short_3_bird_at_edge.png");
}

TEST(DragPlaceScreenshot, TheCatAndItsCups) {
  shorts_test::SceneShots s;
  if (!s.open(18, kShortsRed, "red")) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  s.game.step(5);
  s.game.step(30);
  s.shot("short_18_cat_cups.png");
}

}  // namespace
