// Headless pictures of the wolves among the lambs: the clouds, the lambs and the wolves
// clipped to the stage, drawn by the OpenGL ES display at 1280 x 720 into the build folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/scenes/counted_tap/counted_tap.h"
#include "tests/shorts/core/scene_shots.h"
#include "tests/support/test_game.h"

namespace {

TEST(CountedTapScreenshot, TheWolvesAmongTheLambsClippedToTheStage) {
  shorts_test::SceneShots s;
  if (!s.open_palette(9, 1)) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;  // red lambs
  auto* c = s.game.engine().first<short_9_contr>();
  ASSERT_TRUE(c);
  // A cloud half past the stage's left edge, and a wolf running out over its bottom.
  c->cnt1 = -120;
  short_9_lamb* w = nullptr;
  for (short_9_lamb* a : c->animals()) {
    if (a->correct && !w) w = a;
  }
  ASSERT_TRUE(w);
  w->on_touch_press();
  ASSERT_TRUE(s.game.step_until([&] { return w->run && short_get_anim(*w) == "run"; }, 200));
  s.game.step(22);
  s.shot("wolves_among_lambs.png");
}

TEST(CountedTapScreenshot, ThePopItInFiveRows) {
  shorts_test::SceneShots s;
  if (!s.open_palette(8, 2)) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;  // green
  s.game.step(2);
  s.shot("pop_it.png");
}

}  // namespace
