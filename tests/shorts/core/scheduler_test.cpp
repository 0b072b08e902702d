/*
 * Checks how the next target colour and scene are chosen and how a room's list of colours is
 * filled. A pick draws a colour by weight from a window of the palette, sends a new colour to
 * scene 7 or takes a scene for a known one from the back of the queue, and leaves the result in
 * the shorts' globals. Random choices are repeated over many seeds, each beginning with `fresh`,
 * so that a rule is tested on many draws. Tests that play on enter the picked room and record
 * progress before they pick again, because the pick depends on both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shorts/core/choose_color_game.h"
#include "tests/shorts/core/shorts_fixture.h"

namespace {

using plat::Json;
using namespace shorts_test;

// The pick is the first index whose running total reaches the roll. For {2, 2, 2} the totals are
// 2, 4 and 6: a roll of 2 gives index 0, 2.01 gives 1 and 5.99 gives 2. In doubles 1.2 + 0.6 falls
// just below 1.8, so the last case rolls past the total and must still give the last index.
TEST(ShortsDraw, PickTable) {
  const struct {
    std::vector<double> weights;
    double roll;
    int pick;
  } cases[] = {
      {{2, 2, 2}, 0, 0},    {{2, 2, 2}, 1.5, 0}, {{2, 2, 2}, 2, 0},  // a tie goes to the earlier index
      {{2, 2, 2}, 2.01, 1}, {{2, 2, 2}, 4, 1},   {{2, 2, 2}, 5.99, 2}, {{0, 0, 0}, 0, 0},  // total 0
      {{0, 2, 2}, 0, 1},    {{0, 0, 1.5}, 0, 2},  // a roll of 0 passes leading zeros
      {{0, 2, 2}, 1, 1},    {{2, 0, 2}, 2, 0},   {{2, 0, 2}, 2.5, 2},  {{1.2, 0.6}, 1.8, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shorts_draw_pick(c.weights, c.roll), c.pick) << ::testing::PrintToString(c.weights) << " " << c.roll;
  }
}

TEST(ShortsTables, ExclusionsAndSecondColours) {
  const std::map<int, std::set<int>> excluded = {
      {kShortsWhite, {1, 2, 10, 11, 14, 15}},
      {kShortsBlack, {1, 2, 3, 8, 10}},
      {kShortsGrey, {8}},
      {kShortsBrown, {3}},
      {kShortsYellow, {12}},
      {kShortsLightBlueEnFr, {11, 14}},
      {kShortsLightBlueOther, {11, 14}},
      {kShortsGreen, {4, 9}},
      {kShortsBlue, {}},
      {kShortsRed, {}},
      {kShortsOrange, {}},
      {kShortsPink, {}},
      {kShortsPurple, {}},
  };
  for (const auto& [colour, scenes] : excluded) {
    // Each colour is tried with all twenty scenes, so a scene excluded by mistake fails just as a
    // missing exclusion does. The empty sets are there for that reason.
    for (int s = 0; s < 20; ++s) EXPECT_EQ(short_color_excluded(colour, s), scenes.count(s) == 1) << colour << " " << s;
  }
}

TEST_F(ShortsTest, SecondColourTable) {
  const std::map<int, int> fixed = {
      {kShortsBlue, kShortsGreen},           {kShortsRed, kShortsBlue},    {kShortsGreen, kShortsPink},
      {kShortsGrey, kShortsOrange},          {kShortsWhite, kShortsRed},   {kShortsLightBlueEnFr, kShortsBrown},
      {kShortsLightBlueOther, kShortsBrown}, {kShortsBlack, kShortsWhite},
  };
  for (const auto& [colour, second] : fixed) EXPECT_EQ(get_second_col(colour), second) << colour;
  for (const char* lang : {"en", "fr", "ru", "de"}) {
    shell_globals().current_mod = lang;
    // Orange and yellow take light blue as their partner, and its value depends on the language:
    // English and French share one, the other languages tried here share another.
    const int light_blue = std::string(lang) == "en" || std::string(lang) == "fr" ? 16710511 : 16701551;
    EXPECT_EQ(get_second_col(kShortsOrange), light_blue) << lang;
    EXPECT_EQ(get_second_col(kShortsYellow), light_blue) << lang;
  }
  const std::map<int, std::set<int>> either = {{kShortsPink, {kShortsRed, kShortsBlue}},
                                               {kShortsPurple, {kShortsGreen, kShortsWhite}},
                                               {kShortsBrown, {kShortsBlue, kShortsPurple}}};
  for (const auto& [colour, seconds] : either) {
    std::set<int> seen;
    // These partners are drawn at random. Repeating the draw lets both turn up, and comparing
    // whole sets also rejects a third colour.
    for (int i = 0; i < 64; ++i) seen.insert(get_second_col(colour));
    EXPECT_EQ(seen, seconds) << colour;
  }
}

TEST_F(ShortsTest, WindowEndsAtTheThirdColourBelowSevenTenths) {
  for (double high : {0.7, 0.8}) {
    SCOPED_TRACE(high);
    fresh(1);
    set_all_introduced();
    // Only progress below 0.7 counts towards the three that end the window, and 0.7 itself does
    // not. With the first three entries high, the third low one is entry 5, so the window holds
    // six colours.
    for (int i = 0; i < 12; ++i) entry(i)[ce::col_learn_prog] = i < 3 ? high : 0.2;
    choose_color_game();
    ASSERT_TRUE(shorts_globals().col_pool);
    EXPECT_EQ(shorts_globals().col_pool->size(), 6u);
    // A weight is twice the progress still missing: (1 - 0.2) * 2 = 1.6.
    EXPECT_NEAR((*shorts_globals().col_pool)[5], 0.8 * 2, 1e-12);
  }
}

TEST_F(ShortsTest, FirstPickIntroducesBlueRedOrGreen) {
  std::set<int> seen;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    fresh(seed);
    EXPECT_EQ(choose_color_game(), 7);
    const auto& g = shorts_globals();
    EXPECT_EQ(g.short_game_num, 7);
    // An introduction sets the count of picks since the last one to 0.
    EXPECT_EQ(*g.cnt_after_rm_short_7, 0);
    EXPECT_EQ(g.short_second_color, kNoColour);
    // Three colours with no progress, each weighing (1 - 0) * 2 = 2.
    EXPECT_EQ(*g.col_pool, (std::vector<double>{2, 2, 2}));
    // Scene 7 is not drawn from the queue, so the full rotation is still there after the pick.
    EXPECT_EQ(ints(games_list_shuff()), kNewRotation);
    const int i = shorts_entry_index(g.short_color);
    ASSERT_GE(i, 0);
    ASSERT_LT(i, 3);
    EXPECT_EQ(g.short_color_name, kShortsNameColors[static_cast<std::size_t>(i)]);
    seen.insert(i);
  }
  // Over forty seeds each of the first three colours has to be introduced at least once.
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(ShortsTest, PickInSceneSevenKeepsTheIntroducedColour) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    fresh(seed);
    ASSERT_EQ(choose_color_game(), 7);
    const int colour = shorts_globals().short_color;
    // The pick looks at the current room. Made from scene 7 it keeps the colour just introduced
    // and takes an ordinary scene for it, leaving 18 of the 19 in the queue.
    go(room(7));
    upd_learning_progress(1, 1);
    EXPECT_EQ(choose_color_game(), 5);
    EXPECT_EQ(shorts_globals().short_color, colour);
    EXPECT_EQ(*shorts_globals().cnt_after_rm_short_7, 1);
    EXPECT_EQ(games_list_shuff().size(), 18u);
    // Leaves the scene room, so that the next seed's first pick is not made as one that follows a
    // played scene.
    go("room_test");
  }
}

TEST_F(ShortsTest, NoSceneSevenInTheTwoPicksAfterAnIntroduction) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    fresh(seed);
    ASSERT_EQ(choose_color_game(), 7);
    int scene = 7;
    for (int k = 0; k < 2; ++k) {
      go(room(scene));
      upd_learning_progress(1, 1);
      scene = choose_color_game();
      EXPECT_NE(scene, 7);
      // The index is tested first because a colour that no entry holds gives a negative one, with
      // which `entry` must not be called. A flag of 0 marks a colour already introduced.
      EXPECT_EQ(shorts_entry_index(shorts_globals().short_color) >= 0 &&
                    entry(shorts_entry_index(shorts_globals().short_color))[ce::col_not_show] == 0,
                true);
    }
    go("room_test");
  }
}

TEST_F(ShortsTest, LastFinishedTargetIsNeverDrawnNext) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    fresh(seed);
    set_all_introduced();
    int played = kNoColour;
    for (int k = 0; k < 30; ++k) {
      // Thirty picks outlast one rotation of 19 scenes. In play the shutters' closing refills the
      // queue before it picks; here the test has to do it.
      if (games_list_shuff().empty()) shorts_refill();
      const int scene = choose_color_game();
      // Scene 19 may swap the drawn colour for blue or red afterwards.
      if (scene != 19) {
        EXPECT_NE(shorts_globals().short_color, played) << seed << " " << k;
      }
      go(room(scene));
      // Every third round fails, so the rule is tried after poor results too, when the colour
      // keeps a high weight.
      upd_learning_progress(k % 3 == 0 ? 0 : 1, 1);
      // Read after the round, so a colour that scene 19 swapped in counts as the one played.
      played = shorts_globals().short_color;
    }
    go("room_test");
  }
}

TEST_F(ShortsTest, ExcludedEverywhereDealsANewCycle) {
  const std::set<int> not_white = {1, 2, 10, 11, 14, 15};
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    fresh(seed);
    entry(8)[ce::col_not_show] = 0;
    force_target(8);
    // White is excluded from both scenes, so nothing in this queue can be used and a new cycle has
    // to be dealt.
    set_queue({2, 10});
    const int scene = choose_color_game();
    EXPECT_EQ(shorts_globals().short_color, kShortsWhite);
    EXPECT_EQ(not_white.count(scene), 0u);

    // The new cycle was saved before the scene was taken out of it.
    auto file = plat::protected_map_load(path());
    ASSERT_TRUE(file);
    std::vector<int> dealt = ints((*file)["mini_games_list_shuff"]);
    EXPECT_EQ(ints((*file)["mini_games_list"]), dealt);
    EXPECT_EQ(ints(games_list()), dealt);
    std::vector<int> sorted = dealt, all = kNewRotation;
    std::sort(sorted.begin(), sorted.end());
    std::sort(all.begin(), all.end());
    // The order is random, so only the content is compared: the new cycle holds each scene of the
    // rotation exactly as often as the rotation does.
    EXPECT_EQ(sorted, all);
    // The queue is read from its back, so the expected scene is the last one dealt that white may
    // use.
    auto last = std::find_if(dealt.rbegin(), dealt.rend(), [&](int s) { return not_white.count(s) == 0; });
    ASSERT_NE(last, dealt.rend());
    EXPECT_EQ(scene, *last);
    // `base()` of a reverse iterator points one element past the one it stands on; advancing it
    // first gives the position of the scene itself.
    dealt.erase(std::next(last).base());
    EXPECT_EQ(ints(games_list_shuff()), dealt);
  }
}

TEST_F(ShortsTest, ExcludedSceneIsTakenFromItsPlace) {
  fresh(1);
  entry(2)[ce::col_not_show] = 0;
  force_target(2);  // green: never 4 or 9
  // From the back, 4 and 9 are passed over and 5 is taken. The passed scenes keep their places,
  // leaving {3, 9, 4} for later colours.
  set_queue({3, 5, 9, 4});
  EXPECT_EQ(choose_color_game(), 5);
  EXPECT_EQ(ints(games_list_shuff()), (std::vector<int>{3, 9, 4}));
  EXPECT_EQ(lines_equal("16"), 0);
}

TEST_F(ShortsTest, SceneNineteenSwapsATargetWhosePartnerIsNew) {
  std::set<std::pair<int, int>> seen;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    fresh(seed);
    entry(6)[ce::col_not_show] = 0;
    force_target(6);  // pink, whose partners red and blue are not introduced
    // Scene 19 stands at the back and is therefore taken first.
    set_queue({5, 19});
    EXPECT_EQ(choose_color_game(), 19);
    const auto& g = shorts_globals();
    EXPECT_EQ(g.short_color_name, g.short_color == kShortsBlue ? "blue" : "red");
    seen.insert({g.short_color, g.short_second_color});
  }
  // The new target's own partner is looked up after the swap: blue goes with green and red with
  // blue, so pink's earlier partner does not remain.
  EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{kShortsBlue, kShortsGreen}, {kShortsRed, kShortsBlue}}));

  // A partner already introduced keeps the target.
  fresh(1);
  entry(6)[ce::col_not_show] = 0;
  entry(0)[ce::col_not_show] = 0;
  entry(1)[ce::col_not_show] = 0;
  force_target(6);
  set_queue({19});
  EXPECT_EQ(choose_color_game(), 19);
  EXPECT_EQ(shorts_globals().short_color, kShortsPink);
  EXPECT_TRUE(shorts_globals().short_second_color == kShortsRed || shorts_globals().short_second_color == kShortsBlue);
}

TEST_F(ShortsTest, DebugOverrideKeepsTheTarget) {
  fresh(1);
  set_all_introduced();
  force_target(9);
  EXPECT_EQ(choose_color_game(), 5);
  EXPECT_EQ(shorts_globals().short_color, kShortsBrown);
  EXPECT_EQ(shorts_globals().short_color_name, "brown");
  // The target is given and not drawn, so no weights are built and the pool stays unset.
  EXPECT_FALSE(shorts_globals().col_pool);
}

// A light blue of the other language is held by no entry: the pick reads entry 0's flag.
TEST_F(ShortsTest, ALightBlueNoEntryHoldsReadsEntryZero) {
  for (int blue_flag : {1, 0}) {
    SCOPED_TRACE(blue_flag);
    fresh(1);
    // Entry 10's flag is 0 in both runs, so the change from scene 7 to scene 5 follows entry 0's
    // flag alone.
    entry(10)[ce::col_not_show] = 0;
    entry(0)[ce::col_not_show] = blue_flag;
    shorts_globals().shorts_debug = true;
    shorts_globals().short_color = kShortsLightBlueOther;
    EXPECT_EQ(choose_color_game(), blue_flag == 1 ? 7 : 5);
    EXPECT_EQ(shorts_globals().short_color, kShortsLightBlueOther);
  }
}

TEST_F(ShortsTest, IntroducedSubstituteWhenTheLastIntroductionIsRecent) {
  fresh(1);
  entry(4)[ce::col_not_show] = 0;
  force_target(0);  // blue, not introduced
  // With one pick since the last introduction, scene 7 may not come yet. Yellow, the one colour
  // marked as introduced, takes blue's place, and the count goes from 1 to 2.
  shorts_globals().cnt_after_rm_short_7 = 1;
  EXPECT_EQ(choose_color_game(), 5);
  EXPECT_EQ(shorts_globals().short_color, kShortsYellow);
  EXPECT_EQ(*shorts_globals().cnt_after_rm_short_7, 2);
}

TEST_F(ShortsTest, ColourListsByRoom) {
  // `distractor_counts` says how often each other colour appears, whichever colours they are:
  // scene 4 splits 7 into 3 and 4, scene 8 splits 13 into 5, 4 and 4. Scene 16 uses each colour
  // once, so with four forbidden and the target set aside only 12 - 1 - 4 = 7 remain, although 11
  // are asked for.
  const struct {
    int scene, distractors, copies;
    std::vector<int> forbidden;
    std::multiset<int> distractor_counts;
  } cases[] = {
      {4, 7, 6, {}, {3, 4}},
      {8, 13, 6, {}, {5, 4, 4}},
      {12, 3, 2, {}, {2, 2}},
      {5, 2, 1, {kShortsWhite, kShortsBlack}, {1, 1}},
      {16, 11, 3, {}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {16, 11, 3, {kShortsWhite, kShortsBlack, kShortsRed, kShortsBlue}, {1, 1, 1, 1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    // The way the list is filled depends on the current room, so the room is entered before the
    // lists are made.
    go(room(c.scene));
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      fresh(seed);
      shorts_globals().short_color = kShortsGreen;
      std::vector<int> f = c.forbidden;
      // Unused places are filled with `kNoColour`, which forbids nothing and must not turn up in
      // the list itself.
      f.resize(4, kNoColour);
      const std::vector<int> list = create_colors_list(c.distractors, c.copies, f[0], f[1], f[2], f[3]);
      std::map<int, int> counts;
      for (int v : list) ++counts[v];
      EXPECT_EQ(counts[kShortsGreen], c.copies);
      // Removed once its copies are counted, so that what remains is distractors only.
      counts.erase(kShortsGreen);
      std::multiset<int> got;
      for (const auto& [colour, n] : counts) {
        EXPECT_TRUE(std::find(c.forbidden.begin(), c.forbidden.end(), colour) == c.forbidden.end());
        EXPECT_NE(colour, kNoColour);
        got.insert(n);
      }
      EXPECT_EQ(got, c.distractor_counts);
    }
  }
}

}  // namespace
