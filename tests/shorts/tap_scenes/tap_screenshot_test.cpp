// Headless pictures of the doorman's queue and of the service station after a right
// choice, drawn by the OpenGL ES display at 1280 x 720 into the build folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/scenes/doorman/doorman.h"
#include "shorts/scenes/tap_three/tap_three.h"
#include "tests/shorts/core/scene_shots.h"
#include "tests/support/test_game.h"

namespace {

TEST(TapScreenshot, DoormanQueueInItsColours) {
  shorts_test::SceneShots s;
  if (!s.open_palette(0, 3)) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;  // orange
  s.game.step(2);
  s.shot("doorman_queue.png");
}

TEST(TapScreenshot, ServiceStationAfterARightChoice) {
  shorts_test::SceneShots s;
  if (!s.open_palette(16, 2)) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;  // green
  auto* p = s.game.engine().first<short_tap_piece>();
  ASSERT_TRUE(p);
  int n = 1;
  while (n < 3 && p->col_of(n) != shorts_globals().short_color) ++n;
  p->col = p->col_of(n);
  p->mt_enable = false;
  p->choose(n);
  ASSERT_TRUE(s.game.step_until([&] { return p->reacted; }, 300));
  s.game.step(2);
  s.shot("service_station_right.png");
}

}  // namespace
