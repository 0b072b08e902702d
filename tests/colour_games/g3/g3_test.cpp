// The ocean game in room_g3: task sizes, layouts and colours, the end of a task and the
// start of the next, the hint, the analytics, the bubbles and the ways in and out.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "colour_games/g3/buble.h"
#include "front_end/menu_old/btn_g.h"
#include "platform/ads/ad_sdk.h"
#include "platform/particles/particles.h"
#include "services/ads/Mediation.h"
#include "services/ads/inter_transition.h"
#include "services/ads/win_end.h"
#include "shell/colours/cols.h"
#include "shell/game_over/game_over.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/view/setup_view.h"
#include "tests/colour_games/g3/g3_fixture.h"
#include "tests/services/analytics/analytics_fixture.h"

namespace {

using g3::G3Test;
using g3::Visit;
using Positions = std::vector<std::pair<double, double>>;

// Drives the control with kNewTask events and plays nothing, so only the task counter decides the
// sizes. Tasks 1 to 3 have three frames, 4 to 6 four, and 7 and 8 five; the scale shrinks as the
// count grows, so task 4 must give 4 frames at 0.72.
TEST_F(G3Test, TasksGrowFromThreeFramesToFiveAndEachVisitStartsAgain) {
  enter({"en", 0, 0});
  struct Want {
    size_t frames;
    double scale;
  };
  const Want want[] = {{3, 0.9}, {3, 0.9}, {3, 0.9}, {4, 0.72}, {4, 0.72}, {4, 0.72}, {5, 0.68}, {5, 0.68}};
  for (int task = 1; task <= 8; ++task) {
    SCOPED_TRACE(task);
    // Entering the room has already built task 1, so the event is sent from the second pass on.
    if (task > 1) control()->user_event(g3_control::kNewTask);
    EXPECT_EQ(control()->lvl_count, task);
    const Want& w = want[task - 1];
    EXPECT_EQ(frames().size(), w.frames);
    EXPECT_DOUBLE_EQ(control()->scale, w.scale);
    // With more than one creature here, the fixture's free_creature() could return one left over
    // from an earlier task.
    ASSERT_EQ(creatures().size(), 1u) << "the last task's creature went with it";
    const g3_drag* d = creatures()[0];
    EXPECT_DOUBLE_EQ(d->image_xscale, w.scale);
    EXPECT_EQ(d->image_index, control()->set);
    for (const g3_frame* f : frames()) {
      EXPECT_DOUBLE_EQ(f->image_yscale, w.scale);
      EXPECT_EQ(f->image_index, control()->set);
      EXPECT_EQ(f->image_speed, 0);
      EXPECT_EQ(f->depth, 0);
    }
  }
  // The counter belongs to a visit: leaving in the middle of task 8 and entering again must give
  // task 1 with three frames.
  e.room_goto("room_menu_old");
  game.step();
  enter({"en", 0, 0});
  EXPECT_EQ(control()->lvl_count, 1);
  EXPECT_EQ(frames().size(), 3u);
}

// Calls random_pos directly with a fixed layout and set, so no game is booted. A count below 3
// gets the rows of three, and for three and four frames layout 2 repeats layout 1; only five
// frames have a third layout of their own.
TEST(G3Layout, RandomPosGivesTheRowsOfItsTable) {
  const Positions three0{{256, 194}, {512, 130}, {768, 194}};
  const Positions three1{{256, 162}, {512, 162}, {768, 162}};
  const Positions four0{{192, 248}, {384, 120}, {608, 120}, {800, 248}};
  const Positions four1{{256, 248}, {416, 88}, {608, 248}, {768, 88}};
  // For set 2 no frame centre stands above y 120, so the 88 of the usual row becomes 120 here.
  const Positions four1_tall{{256, 248}, {416, 120}, {608, 248}, {768, 120}};
  const Positions five0{{160, 270}, {320, 142}, {512, 78}, {704, 132}, {864, 270}};
  const Positions five0_tall{{160, 270}, {320, 142}, {512, 120}, {704, 132}, {864, 270}};
  const Positions five1{{160, 238}, {320, 78}, {512, 238}, {704, 78}, {864, 238}};
  const Positions five1_tall{{160, 238}, {320, 120}, {512, 238}, {704, 120}, {864, 238}};
  const Positions five2{{288, 78}, {288, 270}, {512, 174}, {736, 78}, {736, 270}};
  // Unlike the other tall rows, this one moves every frame: 78 to 120, 174 to 204 and 270 to 310,
  // which keeps the stacked pairs apart.
  const Positions five2_tall{{288, 120}, {288, 310}, {512, 204}, {736, 120}, {736, 310}};
  struct Row {
    // The references point at the vectors above, which outlive the loop. A temporary in their
    // place would dangle.
    int count, layout;
    const Positions& usual;  // sets 0, 1 and 3
    const Positions& tall;   // set 2
  } rows[] = {
      {3, 0, three0, three0}, {3, 1, three1, three1}, {3, 2, three1, three1},  {1, 0, three0, three0},
      {2, 2, three1, three1}, {4, 0, four0, four0},   {4, 1, four1, four1_tall}, {4, 2, four1, four1_tall},
      {5, 0, five0, five0_tall}, {5, 1, five1, five1_tall}, {5, 2, five2, five2_tall},
  };
  for (const Row& r : rows) {
    for (int set = 0; set < 4; ++set) {
      EXPECT_EQ(random_pos(r.count, r.layout, set), set == 2 ? r.tall : r.usual)
          << "count " << r.count << " layout " << r.layout << " set " << set;
    }
  }
}

// Repeats tasks in three languages and checks two rules: the frames of a task never share a
// colour, and the creature on offer matches a frame that is still open. Breaking the second would
// leave the child with a task that cannot be finished.
TEST_F(G3Test, FrameColoursDifferAndEachCreatureTakesTheColourOfAFrameStillOpen) {
  struct Case {
    const char* language;
    // The row of cols this language must not offer. Of the 13 rows searched below, that leaves 12.
    int never_row;
  } cases[] = {{"en", 11}, {"fr", 11}, {"de", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    enter({c.language, 0, 0});
    std::set<int> rows_seen;
    for (int task = 0; task < 150; ++task) {
      if (task > 0) control()->user_event(g3_control::kNewTask);
      std::set<int> tints;
      for (const g3_frame* f : frames()) {
        // Finds the colour's row by its value, as a frame keeps the tint and the name but no row
        // number. It stays -1 for a tint outside the table.
        int row = -1;
        for (int r = 0; r < 13; ++r) {
          if (cols.row(r)->value == f->image_blend) row = r;
        }
        ASSERT_NE(row, -1);
        EXPECT_NE(row, c.never_row);
        EXPECT_EQ(f->color, std::string(cols.row(row)->name));
        rows_seen.insert(row);
        tints.insert(f->image_blend);
      }
      // The set drops duplicates, so equal sizes mean that every frame has its own tint.
      ASSERT_EQ(tints.size(), frames().size()) << "task " << task;
      // Fill the frames one by one, as matches do.
      for (size_t n = 0; n < frames().size(); ++n) {
        // Matched creatures stay in the room until the task ends: after n matches there are n
        // matched ones and one free.
        ASSERT_EQ(creatures().size(), n + 1);
        g3_drag* d = free_creature();
        ASSERT_TRUE(d);
        g3_frame* f = frame_of(d);
        ASSERT_TRUE(f) << "task " << task << ": no open frame of the creature's colour";
        // Setting both flags by hand stands in for a match without the drag and the glide.
        // free_creature() and frame_of() skip what is marked, so the next pass sees only what is
        // still open.
        f->sel = true;
        d->sel = true;
        // Not sent after the last frame, when no open frame is left for another creature to match.
        if (n + 1 < frames().size()) control()->user_event(g3_control::kNextCreature);
      }
    }
    // Every permitted row has to turn up over the 150 tasks. Together with the never_row check
    // this shows that exactly one row is left out.
    EXPECT_EQ(rows_seen.size(), 12u);
  }
}

// The frames are there while the voice is still speaking: here the task does not wait for the
// sound.
TEST_F(G3Test, OnEnteringTheTaskVoiceSpeaksInEnglishAndRussian) {
  for (const char* language : {"en", "ru"}) {
    SCOPED_TRACE(language);
    enter({language, 1, 0});
    // Read straight after entering, before a later sound can replace it. Going by the handle
    // avoids naming a sound file for each language.
    const int voice = shell_globals().last_sound;
    EXPECT_TRUE(game_audio().is_playing(voice));
    EXPECT_GT(game_audio().length(voice), 1.0);
    EXPECT_EQ(frames().size(), 3u) << "the first task comes at once";
    e.room_goto("room_menu_old");
    game.step();
  }
}

// Follows the creatures from the last match until they have left the room, and counts round ends
// on the way. The counter may rise once only, although three creatures leave one after another or
// together.
TEST_F(G3Test, TheLastMatchSendsEveryCreatureSwimmingOutAndEndsTheTaskOnce) {
  enter({"en", 0, 0});
  // Starting from 0 with ads off keeps an interstitial out of this round, so the next task comes
  // by the swim-out's own delay.
  shell_globals().inter_game_ctn = 0;
  const int rounds = shell_globals().inter_game_ctn;
  // The frames go in the frame the last glide ends, with the round end.
  solve_task();
  EXPECT_EQ(shell_globals().inter_game_ctn, rounds + 1) << "one round end";
  // solve_task() returns in the frame in which the frames are gone, so the 180 frames to the next
  // task are counted from here.
  const std::uint64_t end = e.frame_number();
  // These pointers are good only while the creatures live. After the wait for an empty room
  // further down they must not be used.
  std::vector<g3_drag*> out = creatures();
  ASSERT_EQ(out.size(), 3u);
  const int set = control()->set;
  for (const g3_drag* d : out) {
    EXPECT_EQ(d->sprite_index, e.gfx().find_image("spra_g3_" + std::to_string(set)));
    EXPECT_EQ(d->image_speed, 1);
    EXPECT_TRUE(d->gliding());
    EXPECT_TRUE(d->sel);
  }
  std::vector<double> ys;
  for (const g3_drag* d : out) ys.push_back(d->y);
  const double x0 = out[0]->x;
  game.step();
  EXPECT_NEAR(out[0]->x - x0, 10, 1e-6) << "10 px a frame";
  std::vector<double> right_edge;
  for (const g3_drag* d : out) right_edge.push_back(d->x);
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i]->y, ys[i]) << "straight to the right";
  // One frame has passed since the end, so 170 more make 171 at most: the creatures are gone
  // before the next task comes at 180.
  ASSERT_TRUE(game.step_until([&] { return creatures().empty(); }, 170));
  EXPECT_EQ(shell_globals().inter_game_ctn, rounds + 1) << "a removed creature ends no second task";
  EXPECT_EQ(control()->lvl_count, 1);
  ASSERT_TRUE(game.step_until([&] { return control()->lvl_count == 2; }, 200));
  // Measured from the round end and not from the last creature's removal, which comes earlier.
  EXPECT_EQ(e.frame_number() - end, 180u);
  EXPECT_EQ(frames().size(), 3u);
}

// The next task after each kind of round end: (celebration, interstitial).
TEST_F(G3Test, TheNextTaskWaitsForTheSwimOutOnlyAfterADirectEndOrACelebrationAndAnAd) {
  // Ads are on, so the same visit can go through all four combinations. The order of the cases
  // matters: the test sets the ad counter itself but nothing for the celebration, which comes at
  // every second round end and so falls to the second and fourth case.
  enter({"en", 0, 1});
  Mediation* med = e.first<Mediation>();
  ASSERT_TRUE(med);
  plat::AdSdk& sdk = e.global<plat::AdSdk>();
  struct Case {
    bool celebration, interstitial;
    // 0 means that the next task already stands in the frame where the wait is over; 180 is the
    // full swim-out delay.
    std::uint64_t after;  // frames from the end of what it waits for to the next task
  } cases[] = {{false, false, 180}, {true, false, 0}, {false, true, 0}, {true, true, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "celebration " << c.celebration << ", interstitial " << c.interstitial);
    if (c.interstitial) {
      // The last ad closed, and the interval over again.
      ASSERT_TRUE(game.step_until([&] { return !sdk.interstitial_up() && !e.exists<inter_transition>(); }, 600));
      // Both flags are needed before an interstitial can be expected: the interval has run out and
      // an ad is loaded. The limit is 80 * 60 = 4800 frames.
      ASSERT_TRUE(game.step_until([&] { return med->time_inter && med->int_load; }, 80 * 60));
      // From 4 the coming round end counts to 5 and brings the interstitial; from 0, as in the
      // other branch, it counts to 1 and brings none.
      shell_globals().inter_game_ctn = 4;
    } else {
      shell_globals().inter_game_ctn = 0;
    }
    const int shown = sdk.interstitials_shown();
    const int task = control()->lvl_count;
    solve_task();
    // The start of the wait moves on with whatever follows: a celebration sets it again, and an
    // interstitial after that once more, so the last one to end counts.
    std::uint64_t from = e.frame_number();  // the last glide's end
    if (c.celebration) {
      ASSERT_TRUE(game.step_until([&] { return e.exists<game_over>(); }, 2));
      // The tap waits for the bear's "idle" animation, so that it does not fall into the opening
      // one.
      ASSERT_TRUE(game.step_until([&] { return game.find<game_over>()->animation() == "idle"; }, 600));
      game.press_room(1, 500, 500);
      game.step();
      game.release_room(1, 500, 500);
      ASSERT_TRUE(game.step_until([&] { return !e.exists<game_over>(); }, 600));
      from = e.frame_number();  // its "action_2" has ended
    } else {
      EXPECT_FALSE(e.exists<game_over>());
    }
    if (c.interstitial) {
      ASSERT_TRUE(game.step_until([&] { return e.exists<inter_transition>(); }, 2));
      const plat::InstId tr = game.find<inter_transition>()->id();
      // While the ad is up the mediation holds the transition's id as the object to call back.
      // Losing that id, checked below, marks the moment the transition goes on.
      ASSERT_TRUE(game.step_until([&] { return med->cb_obj == tr; }, 300));
      // The task must not change behind the ad.
      EXPECT_EQ(control()->lvl_count, task);
      // The transition goes on from the ad: the game's restart.
      ASSERT_TRUE(game.step_until([&] { return med->cb_obj != tr; }, 300));
      from = e.frame_number();
      EXPECT_EQ(sdk.interstitials_shown(), shown + 1);
    } else {
      EXPECT_EQ(sdk.interstitials_shown(), shown);
    }
    ASSERT_TRUE(game.step_until([&] { return control()->lvl_count == task + 1; }, 400));
    const std::uint64_t waited = e.frame_number() - from;
    // Only the 180-frame wait after an ad has this slack of one frame: 179 or 180 passes. The
    // other waits have to be exact.
    if (c.interstitial && c.after > 0) {
      // The transition may go on in its frame's async phase, before that frame's timers count.
      EXPECT_GE(waited, c.after - 1);
      EXPECT_LE(waited, c.after);
    } else {
      EXPECT_EQ(waited, c.after);
    }
  }
}

// Leaves the creature untouched and follows the hint from its tint to the hand's arrival. The
// delays are checked at their edges, one frame before and right after, so a change to kTintDelay
// or kHintDelay needs no change here.
TEST_F(G3Test, TheIdleHintDragsFromTheCreatureToTheFrameOfItsColour) {
  enter({"en", 0, 0});
  const g3_drag* d = free_creature();
  // A marker that no tint equals, so the write by the creature can be seen.
  hint_globals().img_blend = -1;
  game.step(g3_drag::kTintDelay - 1);
  EXPECT_EQ(hint_globals().img_blend, -1);
  game.step();
  EXPECT_EQ(hint_globals().img_blend, d->image_blend);
  // The steps so far come to kTintDelay, and these bring the total to kHintDelay - 1, the last
  // frame without a hand.
  game.step(g3_drag::kHintDelay - g3_drag::kTintDelay - 1);
  EXPECT_FALSE(e.exists<hand_help>());
  ASSERT_TRUE(game.step_until([&] { return e.exists<hand_help>(); }, 3));
  hand_help* hand = game.find<hand_help>();
  EXPECT_EQ(hand->x, d->x);
  EXPECT_EQ(hand->y, d->y);
  EXPECT_EQ(hand->animation(), "action_2_0");
  EXPECT_DOUBLE_EQ(hand->image_speed, 0.5);
  ASSERT_TRUE(game.step_until([&] { return hand->moving(); }, 600));
  EXPECT_EQ(hand->animation(), "action_2_1");
  // By default frame_of() returns an open frame of the creature's own colour, which is the one the
  // hand has to reach.
  const g3_frame* goal = frame_of(d);
  EXPECT_EQ(hand->xx, goal->x);
  EXPECT_EQ(hand->yy, goal->y);
  const double x0 = hand->x, y0 = hand->y;
  game.step();
  // The distance is taken along the path, so 20 px a frame holds whatever the direction to the
  // frame.
  EXPECT_NEAR(std::hypot(hand->x - x0, hand->y - y0), 20, 1e-6);
  ASSERT_TRUE(game.step_until([&] { return !hand->moving(); }, 100));
  // Exact equality is meant: the hand ends on the goal itself and not within a step of it.
  EXPECT_EQ(hand->x, goal->x);
  EXPECT_EQ(hand->y, goal->y);
  EXPECT_EQ(hand->animation(), "action_2_2");
}

// Compares the whole list, so an event that is extra, missing or out of order fails as well as a
// wrong one.
TEST_F(G3Test, TwoTasksReportTheirShowsMatchesAndProgress) {
  // Must come before entering, since "enter" is the first event expected.
  test::allow({"mini_games"});
  enter({"en", 0, 0});
  for (int task = 0; task < 2; ++task) {
    solve_task();
    // Also taps away the bear, who would otherwise hold up the next task after the second round.
    // The last call opens task 3, for which the list expects no event.
    until_next_task();
  }
  using test::ev;
  std::vector<test::Event> want{ev("mini_games", R"({"ocean":"enter"})")};
  for (int n = 1; n <= 2; ++n) {
    const std::string task = "task_" + std::to_string(n);
    want.push_back(ev("mini_games", R"({"ocean":{")" + task + R"(":"show_objects"}})"));
    for (int m = 1; m <= 3; ++m) {
      // The pieces join to {"ocean":{"task_1":"match_subject_1"}} for the first match. Three a
      // task is right here only because tasks 1 and 2 have three frames.
      want.push_back(ev("mini_games", R"({"ocean":{")" + task + R"(":"match_subject_)" + std::to_string(m) + R"("}})"));
    }
    const std::string count = std::to_string(n);
    // The order is part of the check: "game" comes before "session" in this game.
    want.push_back(ev("mini_games", R"({"ocean":{"progress":{"game":")" + count + R"("}}})"));
    want.push_back(ev("mini_games", R"({"ocean":{"progress":{"session":")" + count + R"("}}})"));
  }
  EXPECT_EQ(test::events_of(game, "mini_games"), want);
}

// The layer starts filled, so the view is not empty on entering, and then adds one bubble at a
// time from below.
TEST_F(G3Test, BubblesStartOverTheViewAndRiseOneEvery21FramesUntilTheRoomIsLeft) {
  enter({"en", 0, 0});
  const buble* layer = game.find<buble>();
  ASSERT_TRUE(layer);
  EXPECT_DOUBLE_EQ(layer->system.depth(), 999);
  const ViewGlobals& v = view_globals();
  // A copy taken before another frame runs, so it holds the starting bubbles only.
  const std::vector<plat::ParticleView> first = layer->system.particles();
  ASSERT_EQ(first.size(), 25u);
  // The positions get 1 px of slack at each edge of the view.
  for (const plat::ParticleView& p : first) {
    EXPECT_GE(p.x, v.view_x - 1);
    EXPECT_LE(p.x, v.view_x + v.view_width + 1);
    EXPECT_GE(p.y, v.view_y - 1);
    EXPECT_LE(p.y, v.view_y + v.view_height + 1);
    EXPECT_EQ(p.image, e.gfx().find_image("spr_bub"));
    EXPECT_DOUBLE_EQ(p.alpha, 0.5);
    EXPECT_EQ(p.life, 20000);
  }
  std::vector<int> births;
  for (int f = 1; f <= 63; ++f) {
    // A birth is seen as a rise of the count, so the test relies on no bubble ending in the same
    // frame. 63 frames cover three births, at 21, 42 and 63.
    const int before = layer->system.count();
    game.step();
    if (layer->system.count() > before) births.push_back(f);
  }
  EXPECT_EQ(births, (std::vector<int>{21, 42, 63}));
  // The newest rose from the bottom edge and keeps rising.
  const plat::ParticleView newest = layer->system.particles().back();
  EXPECT_NEAR(newest.y, v.view_y + v.view_height, 1.5);
  // Ten frames are fewer than the 21 between births, so back() is still the same bubble and the
  // two heights can be compared.
  game.step(10);
  EXPECT_LT(layer->system.particles().back().y, newest.y);
  for (const plat::ParticleView& p : layer->system.particles()) EXPECT_LT(p.direction, 96);

  e.room_goto("room_menu_old");
  game.step();
  // The layer pointer is not used from here on, as leaving the room removes the object. The count
  // of live particles shows that its system went too.
  EXPECT_FALSE(e.exists<buble>());
  EXPECT_EQ(plat::live_particles(), 0);
}

// Goes in by the button, where the other tests call room_goto, so the path from the tap to the
// first task is covered as well.
TEST_F(G3Test, ATapOnItsButtonInTheOldMenuOpensTheFirstTask) {
  e.room_goto("room_menu_old");
  game.step(2);
  ASSERT_EQ(e.room_name(), "room_menu_old");
  const btn_g3* b = game.find<btn_g3>();
  ASSERT_TRUE(b);
  game.press_room(0, b->x, b->y);
  game.step();
  game.release_room(0, b->x, b->y);
  ASSERT_TRUE(game.step_until([&] { return e.room_name() == "room_g3"; }, 60));
  // The wait stops as soon as the room's name changes; one more frame makes sure that the room's
  // objects have been built.
  game.step();
  ASSERT_TRUE(control());
  EXPECT_EQ(control()->lvl_count, 1);
  EXPECT_EQ(frames().size(), 3u);
  EXPECT_EQ(creatures().size(), 1u);
}

TEST_F(G3Test, TheBackButtonLeavesThroughTheExitTransitionForTheMenuInForce) {
  enter({"en", 0, 0});
  const ViewGlobals& v = view_globals();
  // The button is pressed 56 px in from the view's right and top edges. Going by the view and not
  // the room keeps the point right if the view is wider than the room.
  const double bx = v.view_x + v.view_width - 56, by = v.view_y + 56;
  game.press_room(0, bx, by);
  game.step();
  game.release_room(0, bx, by);
  game.step(2);
  EXPECT_TRUE(e.exists<win_end>());
  ASSERT_TRUE(game.step_until([&] { return e.room_name() != "room_g3"; }, 900));
  // Compared with the setting and not a fixed name, as the main menu's room can differ.
  EXPECT_EQ(e.room_name(), services_globals().main_menu_room);
}

}  // namespace
