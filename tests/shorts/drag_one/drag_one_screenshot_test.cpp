// Headless pictures of the drag-one scenes on the OpenGL ES display at 1280 x 720: the
// boy's three two-colour balls before a drag, and the sock after a right patch.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/scenes/drag_one/drag_one.h"
#include "tests/shorts/core/scene_shots.h"
#include "tests/support/test_game.h"

namespace {

// As in the other tests here, open() takes the scene, the target, its name and the second colour.
// The test checks no pixels, it only saves the picture.
TEST(DragOneScreenshot, TheBoysBallsBeforeTheDrag) {
  shorts_test::SceneShots s;
  if (!s.open(19, kShortsRed, "red", kShortsBlue)) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  s.game.step(5);
  s.shot("short_19_balls.png");
}

TEST(DragOneScreenshot, ThePlumbersPipes) {
  shorts_test::SceneShots s;
  if (!s.open(5, kShortsRed, "red", kNoColour)) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  s.game.step(5);
  s.shot("short_5_pipes.png");
}

TEST(DragOneScreenshot, TheSockAfterARightPatch) {
  shorts_test::SceneShots s;
  if (!s.open(6, kShortsRed, "red", kNoColour)) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  s.game.step(5);
  short_6_patch* right = nullptr;
  s.game.engine().with<short_6_patch>([&](short_6_patch& p) {
    if (p.col == kShortsRed) right = &p;
  });
  ASSERT_TRUE(right);
  // Enabled by hand, so the drag need not wait until the introduction lets the pieces take
  // touches.
  right->mt_enable = true;
  const ShortsGlobals& g = shorts_globals();
  s.game.press_room(0, right->x, right->y);
  s.game.step();
  // 100 stage units left of the stage's origin; at a scale of 1.25 that is 125 room units.
  s.game.move_room(0, g.g_x - 100 * g.g_scale, g.g_y);
  s.game.step();
  s.game.release_room(0, g.g_x - 100 * g.g_scale, g.g_y);
  // An alpha of 0 tells that the sock has taken the patch; the 20 further steps let the sock's
  // reaction show in the picture.
  ASSERT_TRUE(s.game.step_until([&] { return right->image_alpha == 0; }, 60));
  s.game.step(20);
  s.shot("short_6_sock_right.png");
}

}  // namespace
