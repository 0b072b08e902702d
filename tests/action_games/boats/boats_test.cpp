// The boats game in room_g10: the random draws, the berths and the colour
// order, the boat numbers, routes drawn with a finger, acceptance and sailing,
// the hint, the restart and the banner's lift.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "action_games/boats/boats_random.h"
#include "platform/gfx/collision.h"
#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "shell/game_over/game_over.h"
#include "shell/game_over/restart_game.h"
#include "shell/view/setup_view.h"
#include "tests/action_games/boats/boats_fixture.h"

namespace {

using boatst::BoatsTest;

TEST_F(BoatsTest, RandomDrawsKeepTheirRulesOverManyDraws) {
  for (int n = 0; n < 200; ++n) {
    // Eleven draws from the eleven values 0 to 10, both ends included, can give the full set only
    // if no value repeats.
    std::vector<int> all = irandom_arr(0, 10, 11);
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const std::vector<int> some = irandom_arr(3, 7, 3);
    EXPECT_EQ(std::set<int>(some.begin(), some.end()).size(), 3u);
    for (int v : some) EXPECT_TRUE(v >= 3 && v <= 7);
    // With 0 and 2 excluded from 0 to 2, the single value left is 1, so this draw has a fixed
    // answer.
    const int ex = irandom_ex(2, {0, 2});
    EXPECT_EQ(ex, 1);
    const int any = irandom_ex(10, {4});
    EXPECT_TRUE(any >= 0 && any <= 10 && any != 4);
  }
}

TEST_F(BoatsTest, BerthsShowThreeColoursOneTheBoatsInEveryOrder) {
  enter();
  std::set<int> places_of_right;
  for (int task = 0; task < 40; ++task) {
    // Fetched again for each task, because the restart destroys the berths and old pointers would
    // dangle.
    std::vector<g10_br*> berths = game.all<g10_br>();
    ASSERT_EQ(berths.size(), 3u);
    std::sort(berths.begin(), berths.end(), [](const g10_br* a, const g10_br* b) { return a->x < b->x; });
    std::set<int> colours;
    for (size_t i = 0; i < 3; ++i) {
      colours.insert(berths[i]->color);
      // Collects the left-to-right index of the right berth; after 40 tasks all of 0, 1 and 2 must
      // have turned up.
      if (berths[i]->color == ctl().color) places_of_right.insert(static_cast<int>(i));
    }
    EXPECT_EQ(colours.size(), 3u);
    EXPECT_EQ(colours.count(ctl().color), 1u);
    EXPECT_EQ(boat().color, ctl().color);
    restart_game();
    // Two frames, since the new pieces are not there when restart_game returns but a frame later.
    game.step(2);
  }
  EXPECT_EQ(places_of_right.size(), 3u);
}

TEST_F(BoatsTest, ElevenTasksShowEveryColourOnceAndTheBoatNumbersCount) {
  enter();
  // The controller outlives a restart, unlike the pieces, so this reference holds for all 22
  // tasks.
  g10_control& c = ctl();
  const std::vector<int> types = c.types;
  // The second round checks that the colours cover all eleven again and that the same types list
  // is read from its start, not drawn anew.
  for (int round = 0; round < 2; ++round) {
    std::set<int> seen;
    for (int t = 0; t < 11; ++t) {
      seen.insert(c.color);
      EXPECT_EQ(e.first<g10_char>()->start_name,
                (types[static_cast<size_t>(t)] == 0 ? "spr_g10_" : "spr_ag10_") + std::to_string(c.color));
      restart_game();
      game.step(2);
    }
    EXPECT_EQ(seen.size(), 11u) << "grey included";
    EXPECT_EQ(c.types, types);
  }
  // The entry takes number 1 and the 2 x 11 restarts add 22, which makes 23.
  EXPECT_EQ(boats_globals().ind, 23);
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(reports("boat_" + std::to_string(n)).empty());
}

TEST_F(BoatsTest, OnTheFirstLaunchTheBoatNumbersAreNegative) {
  // Session 1 stands for the first launch: the entry gives -1, and the two restarts below go on to
  // -2 and -3.
  enter(0, 1);
  EXPECT_EQ(boats_globals().ind, -1);
  restart_game();
  game.step(2);
  restart_game();
  game.step(2);
  EXPECT_EQ(boats_globals().ind, -3);
  EXPECT_EQ(reports("boat_-3").size(), 1u);
  // Leaving for the menu and entering again starts the count over, where a restart inside the room
  // would have gone on to -4.
  e.room_goto(services_globals().main_menu_room);
  game.step(2);
  enter(0, 1);
  EXPECT_EQ(boats_globals().ind, -1) << "again at every entry";
}

TEST_F(BoatsTest, ARouteThroughAStoneBendsRoundItAtTheEscapeRadius) {
  enter();
  const g10_stone* stone = nullptr;
  // Picks the stone by its x; the pointer stays null if the layout has none there, and the
  // assertion below then stops the test.
  e.with<g10_stone>([&](g10_stone& s) {
    if (s.x == 540) stone = &s;
  });
  ASSERT_TRUE(stone);
  // The finger stays down so that the route can be examined while it is still being drawn.
  draw({{520, 262}}, false);
  ASSERT_TRUE(ctl().md);
  const plat::Path& p = *plat::path_get(ctl().pth);
  // Each time the finger's line enters the stone the probe escapes to a radius
  // and follows an arc at it: runs of route points at one distance from the
  // stone's centre.
  int run = 0, longest = 0;
  // No distance is near -1, so the first point always starts a run of 1. Radii of 90, 90.4 and
  // 90.9 then count 1, 2, 3, as each is within 1.5 of the one before; a jump to 95 would start
  // again at 1.
  double radius = -1;
  for (int i = 1; i < p.count(); ++i) {
    const plat::PathPoint q = p.point(i);
    const double r = std::hypot(q.x - stone->x, q.y - stone->y);
    run = r < 120 && std::abs(r - radius) < 1.5 ? run + 1 : 1;
    radius = r;
    longest = std::max(longest, run);
  }
  EXPECT_GE(longest, 3) << "an arc at one radius";
  double widest = 0;
  for (int i = 0; i < p.count(); ++i) widest = std::max(widest, std::abs(p.point(i).x - 512));
  EXPECT_GT(widest, 40) << "the route bends";
  // Lifting away from a berth ends the route as an attempt, which the report must show.
  game.release_room(0, 520, 262);
  game.step();
  EXPECT_NE(reports("boat_1").back().find("\"attempt\""), std::string::npos);
}

TEST_F(BoatsTest, AboveTheBandTheRouteRunsAlongItsTopEdgeAndReachesTheBerthThere) {
  enter();
  g10_control& c = ctl();
  std::vector<g10_br*> berths = game.all<g10_br>();
  std::sort(berths.begin(), berths.end(), [](const g10_br* a, const g10_br* b) { return a->x < b->x; });
  const g10_br& right = *berths[2];
  // The colours are drawn at random, so the berth at the right end may or may not be the boat's;
  // both outcomes are checked below.
  const int colour = right.color;
  // Goes out to the right, up past the top of the band and then left, so the last leg has the
  // finger above the band while the route has to stay on its edge.
  draw({{950, 480}, {950, 100}, {795, 100}}, false);
  EXPECT_FALSE(c.md) << "the berth ended the route";
  const std::string last = reports("boat_1").back();
  if (colour == c.color) {
    EXPECT_NE(last.find("success_0"), std::string::npos) << last;
    const plat::Path& p = *plat::path_get(c.pth);
    int on_edge = 0;
    // Adds 1 for each point lying on the band's top; two or more mean the route ran along the edge
    // and did not merely touch it.
    for (int i = 0; i < p.count(); ++i) on_edge += std::abs(p.point(i).y - g10_control::kBandTop) < 1e-6;
    EXPECT_GE(on_edge, 2);
  } else {
    EXPECT_NE(last.find("fail_0_" + std::to_string(colour)), std::string::npos) << last;
  }
  game.release_room(0, 795, 100);
  game.step();
}

TEST_F(BoatsTest, AWrongBerthOnTheWayFailsAndALiftOrAFocusLossIsAnAttempt) {
  enter();
  g10_control& c = ctl();
  std::vector<g10_br*> berths = game.all<g10_br>();
  std::sort(berths.begin(), berths.end(), [](const g10_br* a, const g10_br* b) { return a->x < b->x; });
  // The remainder keeps the colours within 0 to 10 and different from each other: for a boat of
  // colour 9 the wrong berth gets 10 and the left one 0.
  const int wrong = (c.color + 1) % 11;
  berths[2]->color = wrong;
  berths[1]->color = c.color;
  berths[0]->color = (c.color + 2) % 11;
  // Coming from the right along the top, the finger meets the wrong berth before the right one in
  // the middle, so the route must fail there and not run on.
  draw({{950, 480}, {950, 100}, {100, 100}}, false);
  EXPECT_FALSE(c.md);
  // The whole JSON is compared: the boat's colour outside, the berth's colour in the key, and the
  // drag time as a string. The timer still holds the reported value at this point.
  EXPECT_EQ(reports("boat_1").back(), "{\"" + std::to_string(c.color) + "\":{\"fail_0_" + std::to_string(wrong) +
                                          "\":\"" + std::to_string(boats_globals().drag_timer) + "\"}}");
  EXPECT_TRUE(c.fade);
  EXPECT_TRUE(e.first<g10_char>()->busy || !e.first<g10_char>()->animates());
  game.release_room(0, 100, 100);
  game.step(15);
  EXPECT_FALSE(c.fade) << "the trail faded in 10 frames";

  // Lifted near, not on, the right berth.
  e.first<g10_char>()->busy = false;
  // This ends well below the berths, so the route is cut short by the lift and not by a berth.
  draw({{512, 300}}, true);
  EXPECT_NE(reports("boat_1").back().find("\"attempt\""), std::string::npos);
  EXPECT_EQ(boats_globals().drag_timer, 0);
  game.step(15);

  // The application loses the focus while drawing.
  e.first<g10_char>()->busy = false;
  draw({{600, 400}}, false);
  ASSERT_TRUE(c.md);
  // Drops the touches in the input itself, without a release at a position, and the controller has
  // to end the route all the same.
  e.input().lift_all();
  game.step();
  EXPECT_FALSE(c.md);
  EXPECT_NE(reports("boat_1").back().find("\"attempt\""), std::string::npos);
}

TEST_F(BoatsTest, AnAcceptedRouteIsSailedAtEightPxAFrameThenBothFadeAndTheTaskEnds) {
  enter();
  g10_control& c = ctl();
  std::vector<g10_br*> berths = game.all<g10_br>();
  std::sort(berths.begin(), berths.end(), [](const g10_br* a, const g10_br* b) { return a->x < b->x; });
  // The right berth at the right end of the top.
  for (g10_br* b : berths) b->color = b == berths[2] ? c.color : (c.color + (b == berths[0] ? 1 : 2)) % 11;
  draw({{950, 480}, {950, 100}, {795, 100}}, false);
  game.release_room(0, 795, 100);
  ASSERT_NE(reports("boat_1").back().find("success_0"), std::string::npos);
  g10_boat& b = boat();
  // The boat does not leave at once, so the wait is for its path to start, with 300 frames as the
  // limit.
  ASSERT_TRUE(game.step_until([&] { return plat::path_following(b); }, 300));
  game.step(2);
  const double x0 = b.x, y0 = b.y;
  game.step();
  // Two positions one frame apart. The tolerance is there because on a bend the straight distance
  // is a little shorter than the 8 px sailed along the path.
  EXPECT_NEAR(std::hypot(b.x - x0, b.y - y0), 8, 0.6);
  EXPECT_NEAR(e.first<g10_char>()->y, b.y + b.dtc, 1e-6);
  ASSERT_TRUE(game.step_until([&] { return b.arrived; }, 600));
  EXPECT_EQ(test::events_of(game, "boats_minigame").back().json, "{\"right_action_move_end\":\"\"}");
  const int task = c.task;
  // The colour's name once the greeting is over.
  EXPECT_TRUE(game.step_until([&] { return b.color_sound != -1; }, 2 * 60)) << "the greeting is short";
  ASSERT_TRUE(game.step_until([&] { return b.fade; }, 2 * 60 + 2));
  // The restart removes the boat that b refers to, so from here on the checks use the controller
  // and instance counts.
  ASSERT_TRUE(game.step_until([&] { return c.task != task; }, 30)) << "the first end restarts at once";
  // A second end would raise the task number again, so these 300 frames give it time to show.
  game.step(300);
  EXPECT_EQ(c.task, task + 1) << "the end came once";
  game.step(2);
  EXPECT_EQ(e.count<g10_boat>(), 1) << "the next task's pieces";
  EXPECT_EQ(e.count<g10_br>(), 3);
}

TEST_F(BoatsTest, EightIdleSecondsBringTheGhostBoatAtSevenPxAFrameToTheRightBerth) {
  enter();
  g10_control& c = ctl();
  // The five extra frames allow for the ones around the alarm itself.
  ASSERT_TRUE(game.step_until([&] { return e.exists<g10_hboat>(); }, g10_control::kHintDelay + 5));
  EXPECT_TRUE(c.hint);
  EXPECT_EQ(boats_globals().is_helper_appeared, 1);
  g10_hboat& h = *e.first<g10_hboat>();
  game.step(3);
  const double x0 = h.x, y0 = h.y;
  game.step();
  EXPECT_NEAR(std::hypot(h.x - x0, h.y - y0), 7, 0.6);
  const g10_br& right = *berth_of(c.color);
  // When the path is over, the ghost must stand exactly on the berth of the boat's colour, not
  // just near it.
  ASSERT_TRUE(game.step_until([&] { return !plat::path_following(h); }, 400));
  EXPECT_NEAR(h.x, right.x, 1e-6);
  EXPECT_NEAR(h.y, right.y, 1e-6);
  ASSERT_TRUE(game.step_until([&] { return !e.exists<g10_hboat>(); }, 70));
  EXPECT_FALSE(e.exists<g10_hintTrack>());
  // The hint comes back after another delay; h belonged to the first ghost and is not used any
  // more.
  ASSERT_TRUE(game.step_until([&] { return e.exists<g10_hboat>(); }, g10_control::kHintDelay));
  // A press anywhere removes it.
  game.press_room(0, 100, 300);
  game.step(2);
  EXPECT_FALSE(e.exists<g10_hboat>());
  game.release_room(0, 100, 300);
  game.step();
}

TEST_F(BoatsTest, WithAdsOnTheBandThePiecesAndTheBackdropAreLifted) {
  ViewGlobals& v = view_globals();
  v.banner_h = 50;
  enter(1);
  // Written again after the entry, so that the restart lays out the task with 50 whatever the
  // entry left in it.
  v.banner_h = 50;
  restart_game();
  game.step(2);
  const g10_control& c = ctl();
  EXPECT_EQ(c.min_drag_y, 140);
  // The lower limit gives way to the banner's 50 and a further 45, which comes to 480; the
  // backdrop below moves from 287.5 to 237.5.
  EXPECT_EQ(c.max_drag_y, 575 - 50 - 45);
  EXPECT_EQ(boat().y, 460);
  for (const g10_br* b : game.all<g10_br>()) EXPECT_EQ(b->y, 120);
  EXPECT_EQ(game.find<g10_back>()->y, 287.5 - 50);
}

TEST_F(BoatsTest, TheRestartRowRemovesTheTaskAndTheNextComesAFrameLater) {
  enter();
  const int task = ctl().task;
  restart_game();
  // Checked before any step: the pieces are gone and the task number is up inside the call itself,
  // while the new pieces need the next frame.
  EXPECT_EQ(e.count<g10_boat>(), 0);
  EXPECT_EQ(e.count<g10_br>(), 0);
  EXPECT_EQ(e.count<g10_char>(), 0);
  EXPECT_EQ(e.count<g10_cboat>(), 0);
  EXPECT_EQ(ctl().task, task + 1);
  game.step();
  EXPECT_EQ(e.count<g10_boat>(), 1);
  EXPECT_EQ(e.count<g10_br>(), 3);
  EXPECT_EQ(e.count<g10_cboat>(), 1);
}

TEST_F(BoatsTest, NoHintWhileTheCelebrationStands) {
  enter();
  g10_control& c = ctl();
  e.create<game_over>(512, 287, -100);
  // Makes the hint due on the next frame instead of after the full delay, and two steps carry the
  // game past it.
  c.alarm[3] = 1;
  game.step(2);
  EXPECT_FALSE(e.exists<g10_hintTrack>());
  EXPECT_EQ(c.alarm[3], -1) << "not armed again";
}

}  // namespace
