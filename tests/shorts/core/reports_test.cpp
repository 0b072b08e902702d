/*
 * Drives the report calls and the animation helpers of the shorts in a scene fixture and checks
 * what they leave behind. The report tests compare the whole ordered list of JSON strings, so a
 * missing, extra or reordered report fails. The animation tests cover objects that lack the
 * animation they are asked to play. Cases run in a loop build a new fixture each time, so reports
 * and counts do not carry over.
 */
#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "services/analytics/analytics.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_reports.h"
#include "shorts/core/shorts_globals.h"
#include "tests/shorts/core/scene_fixture.h"

namespace {

using shorts_test::SceneTest;

TEST(ShortReports, StartSendsEnterUnderBothGroups) {
  SceneTest t;
  short_game_start("dog_and_colors");
  const std::vector<std::string> want = {R"({"shorts":{"game_dumps":{"dog_and_colors":"enter"}}})",
                                         R"({"ab_test_bar_on":{"game_dumps":{"dog_and_colors":"enter"}}})"};
  EXPECT_EQ(t.ab_reports(), want);
}

// The result is the score divided by the weight and held between 0 and 1: 1.3 over 1 gives "1", -1
// over 0.7 gives "0" and 0.65 over 1.3 gives "0.50".
TEST(ShortReports, EndSendsTheResultByRule) {
  struct Case {
    double score, weight;
    const char* r;
  };
  for (const Case& c : {Case{1, 1, "1"}, Case{1.3, 1, "1"}, Case{0, 1, "0"}, Case{-1, 0.7, "0"},
                        Case{0.65, 1.3, "0.50"}}) {
    SCOPED_TRACE(c.r);
    SceneTest t;
    short_game_end("dog_and_colors", "light_blue", c.score, c.weight);
    const std::string r = c.r;
    const std::vector<std::string> want = {
        R"({"shorts":{"game_dumps":{"dog_and_colors":"end"}}})",
        R"({"ab_test_bar_on":{"game_dumps":{"dog_and_colors":"end"}}})",
        R"({"shorts":{"game_progress":{"dog_and_colors":")" + r + R"("}}})",
        R"({"shorts":{"color_progress":{"light_blue":")" + r + R"("}}})",
        R"({"ab_test_bar_on":{"game_progress":{"dog_and_colors":")" + r + R"("}}})",
        R"({"ab_test_bar_on":{"color_progress":{"light_blue":")" + r + R"("}}})"};
    EXPECT_EQ(t.ab_reports(), want);
  }
}

// An end counts whatever its score, but only with an analytics object whose shorts_first_play is
// 1; neither 0 nor -1 will do.
TEST(ShortReports, EndsCountOnlyDuringTheFirstPlay) {
  for (double first_play : {0.0, 1.0, -1.0}) {
    SCOPED_TRACE(first_play);
    SceneTest t;
    short_game_end("x", "red", 1, 1);
    EXPECT_EQ(shorts_globals().first_game_counter, 0) << "no analytics controller";
    analytics* a = t.e().create<analytics>(0, 0, 100);
    a->shorts_first_play = first_play;
    short_game_end("x", "red", 1, 1);
    short_game_end("x", "red", 0, 1);
    EXPECT_EQ(shorts_globals().first_game_counter, first_play == 1 ? 2 : 0);
  }
}

// Counts the ends of its animation.
class anim_probe : public plat::Instance {
  OBJECT(anim_probe, plat::Instance)

 public:
  void on_animation_end() override { ++ends; }
  int ends = 0;
};

// The steps after the destroy check that the running frame count copes with an instance that is
// gone.
TEST(ShortAnim, APlaceholderIsHeldAndEndsEveryThirtyFrames) {
  SceneTest t;
  anim_probe* p = t.e().create<anim_probe>(0, 0, 0, [](anim_probe& i) { i.sprite_index = plat::eng().gfx().gear(); });
  short_set_anim(*p, "wave");
  EXPECT_EQ(p->image_speed, 0);
  EXPECT_EQ(short_get_anim(*p), "wave");
  t.step(kShortAnimStandInFrames - 1);
  EXPECT_EQ(p->ends, 0);
  t.step();
  ASSERT_EQ(p->ends, 1) << "in the thirtieth frame";
  short_set_anim(*p, "jump");  // a new name counts afresh
  t.step(kShortAnimStandInFrames);
  ASSERT_EQ(p->ends, 2);
  EXPECT_EQ(short_get_anim(*p), "jump");
  t.e().destroy(p);
  t.step(kShortAnimStandInFrames);
}

// The name asked for is given back even though the skeleton lacks it, so code that waits for a
// name works with or without the art.
TEST(ShortAnim, ASkeletonWithoutTheAnimationIsHeldToo) {
  SceneTest t;
  t.enter(5);
  shorts_shutters* sh = t.shutters();
  ASSERT_TRUE(short_has_anim(*sh, "idle_open"));
  short_set_anim(*sh, "no_such_animation");
  EXPECT_EQ(sh->image_speed, 0);
  EXPECT_EQ(short_get_anim(*sh), "no_such_animation");
  short_set_anim(*sh, "idle_open");
  EXPECT_EQ(sh->image_speed, 1) << "a real animation gives the speed back";
  EXPECT_EQ(short_get_anim(*sh), "idle_open");
}

}  // namespace
