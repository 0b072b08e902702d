// One task in time: the cards' arrival, the taps it refuses, the brush and the
// faces, the task's end with the voice on and off, the saved level and the reports.
#include <algorithm>

#include "shell/hints/hint_globals.h"
#include "shell/sound/player.h"
#include "tests/colour_games/g2/g2_fixture.h"

namespace {

using g2test::Room;


TEST(G2Task, CardsComeHalfASecondApartAndTapsOpenAtNinetyFrames) {
  Room r;
  r.enter();
  ASSERT_NE(r.sample(), nullptr);
  EXPECT_EQ(r.sample()->x, 528);
  EXPECT_EQ(r.sample()->y, 97);
  EXPECT_EQ(r.sample()->depth, r.e().layer_depth("Instances"));
  ASSERT_NE(r.card(1), nullptr);
  EXPECT_EQ(r.card(2), nullptr);
  r.step(29);
  EXPECT_EQ(r.card(2), nullptr);
  r.step();
  ASSERT_NE(r.card(2), nullptr);
  r.step(29);
  EXPECT_EQ(r.card(3), nullptr);
  r.step();
  ASSERT_NE(r.card(3), nullptr);
  // The hint is due 600 frames after card 3.
  EXPECT_EQ(r.hints->alarm[0], g2::kHintDelay);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(r.card(k)->x, g2::kCardX[k - 1]);
    EXPECT_EQ(r.card(k)->y, 320);
    EXPECT_EQ(r.card(k)->depth, r.e().layer_depth("Color_instance"));
    EXPECT_EQ(r.card(k)->my_numb, k);
  }

  // Frame 60 of the task: taps are still refused, on the cards and the sample.
  r.tap(r.card(1));
  r.tap(r.sample());
  EXPECT_FALSE(r.card(1)->clicked);
  EXPECT_TRUE(g2_globals().block_after_restart_g2);
  r.step(25);  // the next press falls in frame 90, before its timers
  r.tap(r.card(1));
  EXPECT_FALSE(r.card(1)->clicked);
  EXPECT_FALSE(g2_globals().block_after_restart_g2);
  r.tap(r.card(1));
  EXPECT_TRUE(r.card(1)->clicked);
}

TEST(G2Task, TheRightCardIsPublishedSixtyFramesAfterItCame) {
  Room r;
  r.enter();
  const int pos = r.e().first<g2_controller>()->right_position;
  r.step(30 * (pos - 1));
  ASSERT_NE(r.card(pos), nullptr);
  hint_globals().good_x = hint_globals().good_y = -1;
  r.step(59);
  EXPECT_EQ(hint_globals().good_x, -1);
  r.step();
  EXPECT_EQ(hint_globals().good_x, g2::kCardX[pos - 1]);
  EXPECT_EQ(hint_globals().good_y, 320);
}

TEST(G2Task, TwoWrongTapsThenTheRightOneWithVoiceOff) {
  g2test::Setup s;
  s.voice = 0;
  s.save = "[progress]\ngame1 = 5\ngame2 = 4\n";
  Room r(s);
  r.enter();
  r.until_open();
  r.step(5);
  std::vector<g2_item*> wrong = r.wrong_cards();
  g2_item* right = r.right_card();
  ASSERT_EQ(wrong.size(), 2u);
  for (g2_item* w : wrong) {
    r.tap(w);
    EXPECT_TRUE(w->clicked);
    EXPECT_TRUE(w->change_image);
    EXPECT_EQ(r.e().count<g2_brush>(), 1);
    EXPECT_FALSE(g2_globals().current_answer);
    r.step(88);
    EXPECT_FALSE(w->show);
    r.step();
    EXPECT_TRUE(w->show);
    EXPECT_EQ(w->smile_ind, 0);
    EXPECT_LT(w->alpha1, 0);  // stored as written
    EXPECT_GT(w->alpha2, 1);
    // A second tap on a tapped card is refused.
    const double a2 = w->alpha2;
    r.tap(w);
    EXPECT_EQ(r.e().count<g2_brush>(), 0);
    EXPECT_GT(w->alpha2, a2);
    EXPECT_TRUE(w->show);
  }
  r.tap(right);
  EXPECT_TRUE(g2_globals().current_answer);
  EXPECT_EQ(r.e().count<g2_brush>(), 1);
  r.step(88);
  EXPECT_FALSE(right->show);
  r.step();
  EXPECT_TRUE(right->show);
  EXPECT_EQ(right->smile_ind, 1);
  // The task ends 180 frames after the tap: the level goes on and the room restarts.
  r.step(89);
  EXPECT_EQ(r.stored("game2"), 4);
  r.step();
  EXPECT_EQ(r.stored("game2"), 5);
  EXPECT_EQ(r.stored("game1"), 5);
  r.step();
  EXPECT_EQ(g2_globals().g2_current_level, 5);
  ASSERT_NE(r.sample(), nullptr);
  EXPECT_EQ(r.sample()->image_index, 5);
  EXPECT_FALSE(g2_globals().current_answer);
  EXPECT_TRUE(g2_globals().block_after_restart_g2);
}

TEST(G2Task, AfterTheRightTapNothingTakesATap) {
  Room r;
  r.enter();
  r.until_open();
  r.tap(r.right_card());
  EXPECT_TRUE(g2_globals().current_answer);
  for (g2_item* w : r.wrong_cards()) {
    r.tap(w);
    EXPECT_FALSE(w->clicked);
  }
  g2_col_example* sample = r.sample();
  r.game->press_room(0, sample->x, sample->y);
  r.step();
  EXPECT_FALSE(sample->mouse_down);
  r.game->release_room(0, sample->x, sample->y);
  r.step();
  EXPECT_EQ(r.e().count<g2_brush>(), 1);
}

TEST(G2Task, SolvingTheTwelfthColourStoresZeroAndAsksForPurple) {
  g2test::Setup s;
  s.voice = 0;
  s.save = "[progress]\ngame1 = -1\ngame2 = 11\n";
  Room r(s);
  r.enter();
  r.until_open();
  r.tap(r.right_card());
  ASSERT_TRUE(r.game->step_until([&] { return r.stored("game2") == 0; }, 200));
  r.step();
  EXPECT_EQ(r.stored("game1"), -1);
  EXPECT_EQ(g2_globals().g2_current_level, 0);
  EXPECT_EQ(r.sample()->image_index, 0);
}

TEST(G2Task, WithVoiceTheTaskEndsOnceTheListHasPlayed) {
  g2test::Setup s;
  s.save = g2test::level_save(2);
  Room r(s);
  r.enter();
  r.until_open();
  r.tap(r.right_card());
  ASSERT_NE(r.e().first<player>(), nullptr);
  ASSERT_TRUE(r.game->step_until([&] { return r.e().first<player>() == nullptr; }, 1200));
  EXPECT_EQ(r.stored("game2"), 3);
}

TEST(G2Task, NoPraiseInTheListWhenTheCelebrationFollows) {
  for (bool celebration : {true, false}) {
    SCOPED_TRACE(celebration);
    Room r;
    r.enter();
    std::vector<int> praises;
    for (int i = 1; i <= 10; ++i) praises.push_back(sound_named("en_gc_inspiration_" + std::to_string(i)));
    int with_praise = 0;
    for (int task = 0; task < 30; ++task) {
      shell_globals().game_over_show = celebration;
      r.restart();
      r.until_open();
      r.tap(r.right_card());
      const player* p = r.e().first<player>();
      ASSERT_NE(p, nullptr);
      // The tap sound plays; the right sound, the object's name and any praise wait.
      ASSERT_GE(p->list.size(), 2u);
      EXPECT_EQ(std::count(p->list.begin(), p->list.end(), -1), 0);
      const bool praised = std::any_of(p->list.begin(), p->list.end(), [&](int snd_id) {
        return std::find(praises.begin(), praises.end(), snd_id) != praises.end();
      });
      with_praise += praised ? 1 : 0;
    }
    if (celebration) {
      EXPECT_EQ(with_praise, 0);
    } else {
      EXPECT_GT(with_praise, 0);
      EXPECT_LT(with_praise, 30);
    }
  }
}

TEST(G2Task, ReportsOfTwoSolvedTasks) {
  g2test::Setup s;
  s.voice = 0;
  s.save = g2test::level_save(8);
  Room r(s);
  r.enter();
  for (int task = 0; task < 2; ++task) {
    r.until_open();
    r.tap(r.right_card());
    if (task == 0) {
      ASSERT_TRUE(r.game->step_until([&] { return r.stored("game2") == 9; }, 300));
      r.step();
    }
  }
  // The second end brings the celebration, which waits for a tap.
  r.step(200);
  // The sample is made with the room, before the room's start reaches the analytics.
  const std::vector<std::string> want = {
      R"({"right_picture":{"red":"show"}})",
      R"({"right_picture":"enter"})",
      R"({"right_picture":{"red":"success"}})",
      R"({"right_picture":{"progress":{"session":"1"}}})",
      R"({"right_picture":{"progress":{"game":"1"}}})",
      R"({"right_picture":{"white":"show"}})",
      R"({"right_picture":"enter"})",
      R"({"right_picture":{"white":"success"}})",
      R"({"right_picture":{"progress":{"session":"2"}}})",
      R"({"right_picture":{"progress":{"game":"1"}}})",
  };
  EXPECT_EQ(r.reports(), want);
}

}  // namespace
