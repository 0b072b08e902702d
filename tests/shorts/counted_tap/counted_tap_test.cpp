// The counted tap scenes: the pop-it (8) and the wolves among the lambs (9).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/paths/path_follow.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_panel_btns.h"
#include "shorts/scenes/counted_tap/counted_tap.h"
#include "tests/shorts/counted_tap/scene_open.h"

namespace {

using shorts_test::TapRoom;

// A whole scene is worth 1.3, shared among six right bubbles (about 0.217 each) or five wolves
// (0.26 each). A wrong tap takes off the same step.
constexpr double kStep8 = 1.3 / 6, kStep9 = 1.3 / 5;

// Scene 8 with its controller and scale at hand. start enters the room directly; a test that comes
// in through the launcher calls bind afterwards.
struct Pop : TapRoom {
  short_8_contr* c = nullptr;
  double s = 1;
  void start(int target = 1) {
    enter(8, target);
    c = static_cast<short_8_contr*>(t.contr());
    s = shorts_globals().g_scale;
  }
  // The cast is unchecked, so scene 8 must be the open room. Call it again after any new entry, as
  // the old pointer belongs to the old room.
  void bind() {
    c = static_cast<short_8_contr*>(t.contr());
    s = shorts_globals().g_scale;
  }
  // Splits the bubbles by whether they have the target colour, keeping their creation order, so
  // index 0 is the one a hint would choose first.
  std::vector<short_8_pop_it*> targets(bool right) {
    std::vector<short_8_pop_it*> out;
    for (short_8_pop_it* b : c->bubbles()) {
      if ((b->col == shorts_globals().short_color) == right) out.push_back(b);
    }
    return out;
  }
  void press(short_8_pop_it* b) { tap(b->x, b->y); }
  // Bubbles start out untouchable. This lets a test tap them without waiting for the spoken task
  // to end.
  void all_touchable() {
    for (short_8_pop_it* b : c->bubbles()) b->mt_enable = true;
  }
};

// The same for scene 9. Here the flag correct marks a wolf, an animal not in the target colour,
// and the lambs are the wrong answer.
struct Flock : TapRoom {
  short_9_contr* c = nullptr;
  double s = 1;
  void start(int target = 1) {
    enter(9, target);
    bind();
  }
  void bind() {
    c = static_cast<short_9_contr*>(t.contr());
    s = shorts_globals().g_scale;
  }
  std::vector<short_9_lamb*> of(bool wolves) {
    std::vector<short_9_lamb*> out;
    for (short_9_lamb* a : c->animals()) {
      if (a->correct == wolves) out.push_back(a);
    }
    return out;
  }
  // The tap goes 40 scaled units above the animal's own point.
  void press(short_9_lamb* a) { tap(a->x, a->y - 40 * s); }
  void all_touchable() {
    // Animals that are running or gone stay untouchable, as a second tap on them must not count.
    for (short_9_lamb* a : c->animals()) a->mt_enable = !a->run && !a->done;
  }
};

// --- Both scenes: from the debug room, from the launcher, on a replay ---

TEST(CountedTap, OpenedByTheirDebugButtonsWithTheChosenTarget) {
  for (int scene : {8, 9}) {
    SCOPED_TRACE(scene);
    TapRoom k;
    ASSERT_TRUE(shorts_test::open_from_debug(k, scene, kShortsPurple, "purple"));
    const auto& list = k.t.contr()->colors_list;
    // Six bubbles have the target colour in scene 8. In scene 9 it is the five lambs that have it,
    // while the wolves are in other colours.
    EXPECT_EQ(std::count(list.begin(), list.end(), kShortsPurple), scene == 8 ? 6 : 5);
  }
}

TEST(CountedTap, ThePopItFromTheLauncherThroughTheHintToTheEndBarAndNext) {
  Pop k;
  k.enter_from_launcher(8);
  k.bind();
  // The helper's own asserts leave only the helper, so the macro is needed to stop the test here
  // as well.
  ASSERT_NO_FATAL_FAILURE(shorts_test::to_first_hint(k, 1));
  const auto* hand = k.t.e().first<short_hand_help>();
  const std::vector<short_8_pop_it*> right = k.targets(true);
  ASSERT_EQ(right.size(), 6u);
  EXPECT_DOUBLE_EQ(hand->x, right[0]->x);
  EXPECT_DOUBLE_EQ(hand->y, right[0]->y);
  for (short_8_pop_it* b : right) k.press(b);
  // No step is run in between: the sixth press itself finishes the scene.
  EXPECT_TRUE(k.c->finish_g);
  EXPECT_NEAR(k.c->f_koef, 1.3, 1e-12);
  EXPECT_TRUE(k.t.e().first<shorts_panel_btns>()->game_finish);
  ASSERT_TRUE(k.t.close_and_wait());
  EXPECT_NE(k.t.room(), short_room_name(8));
}

TEST(CountedTap, TheWolvesFromTheLauncherThroughTheHintToTheEndBarAndNext) {
  Flock k;
  k.enter_from_launcher(9);
  k.bind();
  ASSERT_NO_FATAL_FAILURE(shorts_test::to_first_hint(k, 1));
  for (short_9_lamb* w : k.of(true)) {
    ASSERT_TRUE(w->mt_enable);
    k.press(w);
    EXPECT_TRUE(w->run);
  }
  // The count rises with the tap, but the finish waits for an animal's animation or run to end,
  // hence the stepping below.
  EXPECT_EQ(k.c->cnt, 5);
  ASSERT_TRUE(k.t.ads.game->step_until([&] { return k.c->finish_g; }, 400));
  EXPECT_NEAR(k.c->f_koef, 1.3, 1e-12);
  ASSERT_TRUE(k.t.close_and_wait());
  EXPECT_NE(k.t.room(), short_room_name(9));
}

TEST(CountedTap, OnAReplayThePiecesTakeTouchesOnceTheShuttersOpenAndNoEnterIsReported) {
  for (int scene : {8, 9}) {
    SCOPED_TRACE(scene);
    TapRoom k;
    // Set before the room is entered, so that the scene starts as a replay.
    shorts_globals().is_game_restart = true;
    k.enter(scene);
    k.t.open();
    bool all = true;
    // Each query visits only pieces of its own type, so one loop body serves both scenes.
    k.t.e().with<short_8_pop_it>([&](short_8_pop_it& b) { all = all && b.mt_enable; });
    k.t.e().with<short_9_lamb>([&](short_9_lamb& a) { all = all && a.mt_enable; });
    EXPECT_TRUE(all);
    EXPECT_TRUE(k.t.pool_on());
    for (const std::string& r : k.t.ab_reports()) EXPECT_EQ(r.find(R"(":"enter"})"), std::string::npos) << r;
  }
}

// --- Scene 8 ---

TEST(PopIt, FiveRowsAndTheColourPattern) {
  for (int seed = 1; seed <= 6; ++seed) {
    Pop k;
    // Seeded before the room is entered, because the colours are dealt while the scene is created.
    k.t.e().rng().seed(static_cast<std::uint64_t>(seed));
    k.start();
    const std::vector<short_8_pop_it*> b = k.c->bubbles();
    ASSERT_EQ(b.size(), 19u);
    const ShortsGlobals& g = shorts_globals();
    std::size_t i = 0;
    for (const short_8_contr::Row& r : short_8_contr::kRows) {
      for (int n = 0; n < r.bubbles; ++n, ++i) {
        // Bubbles in a row are 122 units apart, counted from the row's first_x and scaled about
        // the stage centre.
        EXPECT_DOUBLE_EQ(b[i]->x, g.g_x + (r.first_x + 122 * n) * k.s);
        EXPECT_DOUBLE_EQ(b[i]->y, g.g_y + r.y * k.s);
        EXPECT_EQ(b[i]->col, k.c->colors_list[i]) << "colours in row order";
        EXPECT_EQ(b[i]->image_blend, b[i]->col);
        EXPECT_EQ(b[i]->depth, -2);
        EXPECT_FALSE(b[i]->mt_enable);
      }
    }
    std::map<int, int> counts;
    for (int col : k.c->colors_list) ++counts[col];
    EXPECT_EQ(counts[g.short_color], 6);
    // With the six target bubbles taken out, the other 13 must fall into three colours as 4, 4 and
    // 5. They are sorted because the map orders them by colour value.
    counts.erase(g.short_color);
    std::vector<int> others;
    for (auto [col, n] : counts) {
      EXPECT_NE(col, kShortsBlack);
      EXPECT_NE(col, kShortsGrey);
      others.push_back(n);
    }
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, (std::vector<int>{4, 4, 5}));
  }
}

TEST(PopIt, AWrongBubbleCostsAStepEachTimeItIsPressed) {
  Pop k;
  k.start();
  k.t.open();
  k.all_touchable();
  short_8_pop_it* w = k.targets(false)[0];
  k.press(w);
  EXPECT_EQ(w->sprite_index, w->spr_pop_it_down);
  EXPECT_FALSE(w->mt_enable);
  EXPECT_NEAR(k.c->f_koef, -kStep8, 1e-12);
  // A wrong bubble stays down for kPressed frames, then comes up and can be pressed, and charged,
  // again.
  k.t.step(short_8_pop_it::kPressed);
  EXPECT_EQ(w->sprite_index, w->spr_pop_it_up);
  EXPECT_TRUE(w->mt_enable) << "back up and touchable";
  EXPECT_FALSE(w->hide);
  k.press(w);
  // The score has no floor at 0: two wrong presses give about -0.433, and the right one below
  // brings it back to about -0.217.
  EXPECT_NEAR(k.c->f_koef, -2 * kStep8, 1e-12);
  k.press(k.targets(true)[0]);
  EXPECT_NEAR(k.c->f_koef, -kStep8, 1e-12);
  EXPECT_EQ(k.c->correct_answ_cnt, 1);
}

TEST(PopIt, TheSixthRightBubbleFinishesAtOnceAndStillFadesASecondLater) {
  Pop k;
  k.start();
  k.t.open();
  k.all_touchable();
  std::vector<short_8_pop_it*> right = k.targets(true);
  short_8_pop_it* wrong = k.targets(false)[0];
  for (std::size_t i = 0; i < 5; ++i) k.press(right[i]);
  EXPECT_FALSE(k.c->finish_g);
  // A wrong bubble pressed just before the last right one.
  k.press(wrong);
  k.press(right[5]);
  EXPECT_TRUE(k.c->finish_g) << "at once";
  // Six right steps less one wrong: 1.3 - 0.217 is about 1.083.
  EXPECT_NEAR(k.c->f_koef, 1.3 - kStep8, 1e-12);
  for (short_8_pop_it* b : k.c->bubbles()) EXPECT_FALSE(b->mt_enable);
  EXPECT_FALSE(right[5]->hide);
  // The finish does not cut short the last bubble's own timer; it hides after its pressed time
  // like the others.
  ASSERT_TRUE(k.t.ads.game->step_until([&] { return right[5]->hide; }, short_8_pop_it::kPressed + 1));
  k.t.step(10);
  EXPECT_DOUBLE_EQ(right[5]->image_alpha, 0);
  EXPECT_EQ(wrong->sprite_index, wrong->spr_pop_it_up) << "it comes back up";
  EXPECT_FALSE(wrong->mt_enable) << "but takes no touch";
  // Nothing pressed after the finish changes the score.
  const double score = k.c->f_koef;
  // Calls the handler directly, past the touch check, to show that the handler itself ignores a
  // press once the scene is finished.
  wrong->on_touch_press();
  EXPECT_DOUBLE_EQ(k.c->f_koef, score);
}

TEST(PopIt, TheHintEveryFourteenSecondsOnTheFirstRemainingTargetBubble) {
  Pop k;
  k.start();
  ASSERT_NO_FATAL_FAILURE(shorts_test::to_first_hint(k, 1));
  auto* hand = k.t.e().first<short_hand_help>();
  std::vector<short_8_pop_it*> right = k.targets(true);
  EXPECT_DOUBLE_EQ(hand->x, right[0]->x);
  EXPECT_EQ(hand->help_snd, "shorts_g9_p1_red");
  k.press(right[0]);
  EXPECT_TRUE(hand->shown()) << "a bubble press does not hide the hand";
  EXPECT_FALSE(k.c->first_press);
  k.press(right[1]);
  std::vector<std::uint64_t> at;
  // The alarm counts down, so a rise from one frame to the next means a hint has just fired and
  // armed the next. Two such frames give the period. The limit of 2400 frames leaves room for
  // both.
  int last = k.c->alarm[10];
  ASSERT_TRUE(k.t.ads.game->step_until(
      [&] {
        if (k.c->alarm[10] > last) at.push_back(k.t.e().frame_number());
        last = k.c->alarm[10];
        return at.size() == 2;
      },
      40 * 60));
  EXPECT_EQ(at[1] - at[0], static_cast<std::uint64_t>(short_contr::kHintRepeat));
  // The first two target bubbles have been pressed, so the hint moves on to the third.
  EXPECT_DOUBLE_EQ(hand->x, right[2]->x) << "the first target bubble not done";
  EXPECT_DOUBLE_EQ(hand->y, right[2]->y);
}

TEST(PopIt, TheHandTurnsByTheQuadrantOfItsBubble) {
  // The hand is mirrored across for a bubble in the right half and upside down for one in the
  // lower half. A bubble exactly on the centre counts as right and lower, so number 9 flips both
  // ways.
  struct Case {
    std::size_t bubble;  // creation order
    double xscale, yscale;
  };
  // Row 1's first and last, row 5's first and last, row 3's middle (on the centre line).
  for (const Case& q : {Case{0, 1, 1}, Case{2, -1, 1}, Case{16, 1, -1}, Case{18, -1, -1}, Case{9, -1, -1}}) {
    SCOPED_TRACE(q.bubble);
    Pop k;
    k.start();
    const std::vector<short_8_pop_it*> b = k.c->bubbles();
    const int other = k.targets(false)[0]->col;
    // All bubbles get a wrong colour, then only the one under test gets the target colour, which
    // leaves the hint a single choice.
    for (short_8_pop_it* p : b) p->col = other;
    b[q.bubble]->col = shorts_globals().short_color;
    // Asks for the hint directly instead of waiting for its alarm.
    k.c->hint_cue();
    const auto* hand = k.t.e().first<short_hand_help>();
    EXPECT_DOUBLE_EQ(hand->x, b[q.bubble]->x);
    EXPECT_DOUBLE_EQ(hand->image_xscale, q.xscale * k.s);
    EXPECT_DOUBLE_EQ(hand->image_yscale, q.yscale * k.s);
  }
}

TEST(PopIt, TheBarStepsBySixths) {
  Pop k;
  k.start();
  // From one to five bubbles the bar stands at 0.04 + 0.15 * n, for example 0.34 at two. None
  // gives 0 and the sixth fills it.
  const double steps[] = {0, 0.19, 0.34, 0.49, 0.64, 0.79, 1};
  for (int n = 0; n <= 6; ++n) {
    k.c->correct_answ_cnt = n;
    // The bar moves towards its new value, and twelve frames are enough for it to arrive.
    k.t.step(12);
    EXPECT_NEAR(k.c->temp_progr, steps[n], 1e-9) << n;
  }
}

// --- Scene 9 ---

TEST(Wolves, FiveWolvesInFiveOtherColoursAndFiveLambs) {
  for (int seed = 1; seed <= 6; ++seed) {
    Flock k;
    k.t.e().rng().seed(static_cast<std::uint64_t>(seed));
    k.start();
    const ShortsGlobals& g = shorts_globals();
    const std::vector<short_9_lamb*> all = k.c->animals();
    ASSERT_EQ(all.size(), 10u);
    std::set<int> wolf_colours;
    for (std::size_t l = 0; l < all.size(); ++l) {
      const short_9_lamb* a = all[l];
      // Animals are created in the order of kPlaces, so the same index finds an animal and its
      // place.
      const short_9_contr::Place& p = short_9_contr::kPlaces[l];
      EXPECT_DOUBLE_EQ(a->x, g.g_x + p.x * k.s);
      EXPECT_DOUBLE_EQ(a->depth, -a->y);
      EXPECT_EQ(a->correct, a->col != g.short_color);
      // Wolves are drawn at 0.9 of the lambs' size. The facing goes into the sign of the
      // horizontal scale, which later decides where a wolf runs.
      EXPECT_DOUBLE_EQ(a->image_xscale, (a->correct ? 0.9 : 1) * k.s * p.facing);
      EXPECT_DOUBLE_EQ(a->image_yscale, (a->correct ? 0.9 : 1) * k.s);
      if (a->correct) {
        wolf_colours.insert(a->col);
        EXPECT_NE(a->col, kShortsGreen);
        EXPECT_EQ(short_get_anim(*a), "idle");
      } else {
        const std::string anim = short_get_anim(*a);
        EXPECT_TRUE(anim == "idle" || anim == "idle_2") << anim;
      }
    }
    // Five different wolf colours and five lambs among ten animals leave exactly one wolf for each
    // colour.
    EXPECT_EQ(wolf_colours.size(), 5u);
    EXPECT_EQ(k.of(false).size(), 5u);
  }
}

TEST(Wolves, ATappedWolfRunsOffDiagonallyAtNinePerFrame) {
  for (int facing : {1, -1}) {
    SCOPED_TRACE(facing);
    Flock k;
    k.start();
    k.t.open();
    k.all_touchable();
    short_9_lamb* w = nullptr;
    for (short_9_lamb* a : k.of(true)) {
      if ((a->image_xscale > 0) == (facing > 0)) w = a;
    }
    // The places are dealt at random, so no wolf may face the wanted way. The first one is then
    // turned, before the press, since the run follows the sign of its scale.
    if (!w) {
      w = k.of(true)[0];
      w->image_xscale = facing * std::abs(w->image_xscale);
    }
    k.press(w);
    EXPECT_FALSE(w->mt_enable);
    EXPECT_NEAR(k.c->f_koef, kStep9, 1e-12);
    EXPECT_EQ(short_get_anim(*w), "action_2");
    ASSERT_TRUE(k.t.ads.game->step_until([&] { return short_get_anim(*w) == "run"; }, 200));
    // The hint waits 12 * 60 = 720 frames; the 3 allow for the frames that pass before the check.
    EXPECT_GT(k.c->alarm[10], 12 * 60 - 3) << "the hint re-armed as it starts running";
    k.t.step(2);
    const double x0 = w->x, y0 = w->y, d0 = w->depth;
    k.t.step();
    EXPECT_NEAR(std::hypot(w->x - x0, w->y - y0), 9, 1e-6);
    // A diagonal step of 9 is about 6.36 on each axis. A positive scale runs to the left, a
    // negative one to the right, and both run downwards.
    EXPECT_NEAR(w->x - x0, -facing * 9 / std::sqrt(2.0), 1e-3);
    EXPECT_GT(w->y, y0);
    EXPECT_LT(w->depth, d0);
    // The depth is set from the position before the frame's move, so it trails by up to 6.36,
    // which the tolerance of 9 covers.
    EXPECT_NEAR(w->depth, -w->y, 9) << "from where it stood when the frame began";
    ASSERT_TRUE(k.t.ads.game->step_until([&] { return w->done; }, 200));
    k.t.step();
    // The run ends kRun away from the start on both axes, checked to within one frame's travel.
    EXPECT_NEAR(w->x, w->xstart - facing * short_9_lamb::kRun, 9);
    EXPECT_NEAR(w->y, w->ystart + short_9_lamb::kRun, 9);
  }
}

TEST(Wolves, LambTapsCostAStepAndCancelTheHintUntilTheNextWolfRuns) {
  Flock k;
  k.start();
  ASSERT_NO_FATAL_FAILURE(shorts_test::to_first_hint(k, 1));
  short_9_lamb* lamb = k.of(false)[0];
  // The jump depends on the idle the lamb was in: idle leads to jump, idle_2 to jump_2.
  const std::string before = short_get_anim(*lamb);
  k.press(lamb);
  EXPECT_NEAR(k.c->f_koef, -kStep9, 1e-12);
  EXPECT_EQ(short_get_anim(*lamb), before == "idle" ? "jump" : "jump_2");
  EXPECT_TRUE(lamb->mt_enable);
  EXPECT_EQ(k.c->alarm[10], -1) << "cancelled";
  // A lamb stays touchable while it jumps, and each further tap costs another step.
  k.press(lamb);
  EXPECT_NEAR(k.c->f_koef, -2 * kStep9, 1e-12);
  // 1200 frames are well beyond the hint's wait, so an alarm that was only delayed would have
  // shown itself.
  k.t.step(20 * 60);
  EXPECT_EQ(k.c->alarm[10], -1) << "no hint while nothing runs";
  // Matches the start of the name, so both idle and idle_2 count as back at rest.
  ASSERT_TRUE(k.t.ads.game->step_until([&] { return short_get_anim(*lamb).rfind("idle", 0) == 0; }, 100));
  short_9_lamb* wolf = k.of(true)[0];
  k.press(wolf);
  // The tap on the wolf does not arm the hint at once; that happens when its run begins.
  ASSERT_TRUE(k.t.ads.game->step_until([&] { return k.c->alarm[10] > 0; }, 200));
  EXPECT_EQ(short_get_anim(*wolf), "run");
}

TEST(Wolves, TheHintNeverPointsAtARunningWolf) {
  Flock k;
  k.start();
  k.t.open();
  k.all_touchable();
  std::vector<short_9_lamb*> wolves = k.of(true);
  // The tapped wolf is still in its place at this moment, so the hint has to skip it by its state
  // and not by its position.
  k.press(wolves[0]);
  k.c->hint_cue();
  const auto* hand = k.t.e().first<short_hand_help>();
  const short_9_lamb* next = wolves[1];
  const double sign = next->image_xscale > 0 ? 1 : -1;
  // The hand is set 20 scaled units to the side, against the sign of the wolf's scale, which is
  // the side it would run to.
  EXPECT_DOUBLE_EQ(hand->x, next->x - 20 * k.s * sign);
  EXPECT_DOUBLE_EQ(hand->y, next->y - 30 * k.s);
  const ShortsGlobals& g = shorts_globals();
  EXPECT_DOUBLE_EQ(hand->image_xscale, next->x >= g.g_x ? -k.s : k.s);
  EXPECT_DOUBLE_EQ(hand->image_yscale, next->y >= g.g_y + 100 ? -k.s : k.s);
  EXPECT_EQ(hand->help_snd, "shorts_g13_p2_red");
}

TEST(Wolves, AfterTheFifthWolfTheFirstEndOfAJumpFinishesOnce) {
  Flock k;
  k.start();
  k.t.open();
  k.set_progress_of_target(0.4);
  k.all_touchable();
  std::vector<short_9_lamb*> wolves = k.of(true);
  for (std::size_t i = 0; i < 4; ++i) k.press(wolves[i]);
  ASSERT_TRUE(k.t.ads.game->step_until([&] { return wolves[3]->done; }, 400));
  // Four finished runs are not enough: the end of an animation finishes the scene only after the
  // fifth wolf is tapped.
  EXPECT_FALSE(k.c->finish_g);
  short_9_lamb* lamb = k.of(false)[0];
  // The lamb's jump and the last wolf's run now go on together, and whichever ends first must
  // finish the scene.
  k.press(lamb);
  k.press(wolves[4]);
  for (short_9_lamb* a : k.c->animals()) EXPECT_FALSE(a->mt_enable);
  // Five wolves and one lamb: 5 * 0.26 - 0.26 = 1.04.
  EXPECT_NEAR(k.c->f_koef, 1.3 - kStep9, 1e-12);
  EXPECT_TRUE(k.c->goal_reached());
  ASSERT_TRUE(k.t.ads.game->step_until([&] { return k.c->finish_g; }, 200));
  EXPECT_TRUE(k.c->game_task_done);
  EXPECT_FALSE(wolves[4]->done) << "the jump ended first";
  // Counts the praise sounds alive now, found by the start of their name.
  auto praises = [&] {
    int n = 0;
    k.t.e().with<fsnd>([&](fsnd& f) { n += f.name.rfind("shorts_inspiration_", 0) == 0; });
    return n;
  };
  EXPECT_EQ(praises(), 1);
  const double progress = k.progress_of_target();
  // The wolf's run now ends in a scene already finished; a second finish would change the progress
  // again.
  ASSERT_TRUE(k.t.ads.game->step_until([&] { return wolves[4]->done; }, 400));
  EXPECT_DOUBLE_EQ(k.progress_of_target(), progress) << "one learning update";
  // None is also fine here, since the first praise may have ended by now.
  EXPECT_LE(praises(), 1);
}

TEST(Wolves, WithoutLambTapsTheFirstRunEndFinishes) {
  Flock k;
  k.start();
  k.t.open();
  k.all_touchable();
  for (short_9_lamb* w : k.of(true)) k.press(w);
  ASSERT_TRUE(k.t.ads.game->step_until([&] { return k.c->finish_g; }, 400));
  int done = 0;
  for (short_9_lamb* w : k.of(true)) done += w->done;
  EXPECT_EQ(done, 1) << "the first run's end";
  // The run's start armed the hint; it fires into the finished scene and stops.
  k.t.step(13 * 60);
  EXPECT_EQ(k.c->alarm[10], -1) << "not armed again";
  EXPECT_NE(k.t.e().first<short_hand_help>()->state, 1) << "no hint after the goal";
}

TEST(Wolves, TheBarStepsByFifthsAndTheCloudsDrift) {
  Flock k;
  k.start();
  // From one to four wolves the bar stands at 0.04 + 0.18 * n, for example 0.4 at two. The fifth
  // fills it.
  const double steps[] = {0, 0.22, 0.4, 0.58, 0.76, 1};
  for (int n = 0; n <= 5; ++n) {
    k.c->cnt = n;
    k.t.step(12);
    EXPECT_NEAR(k.c->temp_progr, steps[n], 1e-9) << n;
  }
  k.c->cnt = 0;
  const double c1 = k.c->cnt1, c3 = k.c->cnt3;
  k.t.step();
  EXPECT_NEAR(k.c->cnt1 - c1, 0.175, 1e-9);
  EXPECT_NEAR(k.c->cnt3 - c3, 0.18, 1e-9);
  // Each cloud is put just past its limit, so one frame wraps it. It is set to a fixed start and
  // the overshoot is dropped: carrying it over would give -269.725 in place of -270.
  k.c->cnt1 = 430.1;
  k.c->cnt2 = 240.1;
  k.c->cnt3 = 150.1;
  k.t.step();
  EXPECT_DOUBLE_EQ(k.c->cnt1, -270);
  EXPECT_DOUBLE_EQ(k.c->cnt2, -460);
  EXPECT_DOUBLE_EQ(k.c->cnt3, -560);
}

TEST(Wolves, WolvesWhoseSkeletonIsMissingStillRunOffAndTheSceneFinishes) {
  Flock k;
  // Puts the gear image in place of the wolves' skeleton. It must be done before start, because
  // the wolves take their sprite when they are created.
  k.t.e().vars()["spr_short_13_wolf"] = static_cast<double>(k.t.e().gfx().gear());
  k.start();
  k.t.open();
  k.all_touchable();
  for (short_9_lamb* w : k.of(true)) {
    EXPECT_EQ(w->sprite_index, k.t.e().gfx().gear());
    w->on_touch_press();
  }
  // The gear has none of the wolf's animations to wait for, yet the runs must still end and finish
  // the scene with the full score.
  ASSERT_TRUE(k.t.ads.game->step_until([&] { return k.c->finish_g; }, 400));
  EXPECT_NEAR(k.c->f_koef, 1.3, 1e-12);
}

}  // namespace
