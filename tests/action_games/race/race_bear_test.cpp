// The bear's ride: the lamp's window, the bump, the spring's launch, the barrier, the
// outfit it wears and the camera it moves.
#include <cmath>

#include "shell/view/setup_view.h"
#include "tests/action_games/race/race_fixture.h"

namespace race {
namespace {

// Puts the bear at chosen places on the road and runs frames to see how it meets the lamp, the
// spring and the barrier. lay() builds one obstacle with the bear well out of the way, and hold()
// then sets the bear down at rest on the road. Most tests give it a speed and compare its path
// with exact sums. The rest check the camera that trails it and the table of outfits.
struct RaceBear : RaceTest {
  void SetUp() override {
    boot();
    enter();
  }
  // The road's surface height at x; 0 where no piece is.
  double surface(double px) {
    for (race_road* r : game->all<race_road>()) {
      // Each piece covers 192 px without its right end, so a joint belongs to one piece alone. The
      // slope is per pixel: a piece at 400 with dy 0.1 is at 409.6 halfway along.
      if (px >= r->x && px < r->x + 192) return r->y + (px - r->x) * r->dy;
    }
    return 0;
  }
  // The bear stands still where the test puts it, on the road.
  void hold(double x) {
    race_bear* b = bear();
    b->x = x;
    b->y = surface(x) + 20;
    b->move = 0;
    b->rise = false;
  }
  template <class T>
  T* lay(int type) {
    // Far from the new obstacle, so the bear can't set it off before the test has placed it.
    hold(-100000);
    race_control* c = ctrl();
    // Colour 4 is the one on offer, which is why the tests give the bear colour 4 to match the
    // lamp.
    c->col_arr = {4};
    c->lay_obstacle_segment(type);
    T* found = nullptr;
    e->with<T>([&](T& t) { found = &t; });
    // Null if the segment has no instance of that type.
    return found;
  }
};

TEST_F(RaceBear, TheLampsWindowIsOpenAtBothEnds) {
  struct Case {
    double from_lamp;
    // Both limits are outside: -500 and 370 stay dark, while -499 and 369 light the lamp.
    bool lights;
  } cases[] = {{-500, false}, {-499, true}, {0, true}, {369, true}, {370, false}, {-800, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.from_lamp);
    race_barrel* barrel = lay<race_barrel>(1);
    ASSERT_NE(barrel, nullptr);
    race_col_checker* lamp = nullptr;
    e->with<race_col_checker>([&](race_col_checker& l) {
      // Matched by its creator, so a lamp from an earlier case is not taken for this barrel's.
      if (l.creator == barrel->id()) lamp = &l;
    });
    ASSERT_NE(lamp, nullptr);
    bear()->color = 4;
    hold(lamp->x + k.from_lamp);
    game->step();
    EXPECT_EQ(lamp->lit, k.lights);
    EXPECT_EQ(barrel->active, k.lights);
    EXPECT_EQ(ctrl()->prev_passed, k.lights);
    if (k.lights) {
      EXPECT_EQ(barrel->alarm[0], 1) << "its timer 0 set for the next frame";
    }
    // Put back so that a value left by this case can't decide the next one.
    ctrl()->prev_passed = false;
    e->destroy_all<race_road>();
  }
}

TEST_F(RaceBear, AHeadlightAlreadyInTheColourLightsTheLampOnEntering) {
  race_spring* spring = lay<race_spring>(2);
  race_col_checker* lamp = game->find<race_col_checker>();
  bear()->color = 4;
  // At 15 px a frame the bear goes from -510 to -495 in the seventh frame, the first one past
  // -500.
  hold(lamp->x - 600);
  bear()->move = 15;
  ASSERT_TRUE(game->step_until([&] { return lamp->lit; }, 20));
  EXPECT_GT(bear()->x, lamp->x - 500);
  EXPECT_LE(bear()->x, lamp->x - 500 + 15) << "in the first frame inside the window";
  EXPECT_TRUE(spring->active);
  // Lit once: the wrong colour later changes nothing.
  bear()->color = 0;
  game->step();
  EXPECT_TRUE(lamp->lit);
}

TEST_F(RaceBear, TheBumpRollsBackAndCostsBottles) {
  race_bear* b = bear();
  b->move = 15;
  b->rise = false;
  b->count_eated_food = 13;
  race_progress* bar = game->find<race_progress>();
  bar->items.clear();
  b->user_event(0);
  const double x0 = b->x;
  EXPECT_EQ(b->count_eated_food, 3);
  EXPECT_EQ(e->count<race_drop>(), 10);
  ASSERT_EQ(bar->items.size(), 1u);
  // Ten bottles lost at 0.04 each take 0.4 off the bar.
  EXPECT_NEAR(bar->items[0], -10 * 0.04, 1e-12);
  std::vector<double> xs;
  for (int f = 1; f <= 39; ++f) {
    game->step();
    xs.push_back(b->x);
  }
  // The speed starts at -24 and gains one a frame before the move: 23 + 22 + ... + 1 = 276 back,
  // then a frame at 0, then 15 more frames up to 15, which makes 39.
  EXPECT_NEAR(xs[22], x0 - 276, 1e-9) << "276 back over 23 frames";
  EXPECT_NEAR(xs[23], xs[22], 1e-9) << "a frame standing";
  EXPECT_EQ(b->move, 15);
  EXPECT_FALSE(b->rise) << "at 15 again 39 frames after the bump";

  // With nothing collected: no drop and no change of the bar.
  b->count_eated_food = 0;
  bar->items.clear();
  e->destroy_all<race_drop>();
  b->user_event(0);
  EXPECT_EQ(e->count<race_drop>(), 0);
  EXPECT_TRUE(bar->items.empty());
}

TEST_F(RaceBear, AnActiveSpringLaunchesTheBear465Up) {
  race_spring* spring = lay<race_spring>(2);
  // Set by hand, so the launch is tested without the lamp.
  spring->active = true;
  race_bear* b = bear();
  hold(spring->x - 300);
  b->move = 15;
  game->step(3);  // onto the road
  ASSERT_TRUE(game->step_until([&] { return b->state == 1; }, 60));
  const double up = b->y + 30;  // where it stood before its first rise
  double top = b->y;
  EXPECT_FALSE(spring->active);
  game->step(5);
  EXPECT_EQ(spring->run, 1) << "the panel lifted";
  ASSERT_TRUE(game->step_until(
      [&] {
        // Height is gained as y falls, so the smallest y is the top of the flight.
        top = std::min(top, b->y);
        return b->state == 0;
      },
      120));
  // 465 is 30 + 29 + ... + 1, which fits a first rise of 30 that loses one a frame.
  EXPECT_NEAR(up - top, 465, 1e-9);
  EXPECT_EQ(b->move, 15);
}

TEST_F(RaceBear, AnInactiveSpringIsPassedOnTheRoad) {
  race_spring* spring = lay<race_spring>(2);
  race_bear* b = bear();
  hold(spring->x - 300);
  b->move = 15;
  // Sixty frames at 15 cover 900 px, from 300 before the spring to about 600 past it.
  for (int f = 0; f < 60; ++f) {
    game->step();
    ASSERT_EQ(b->state, 0);
    ASSERT_NEAR(b->y, b->center, 1e-9);
  }
  EXPECT_GT(b->x, spring->x + 300);
}

TEST_F(RaceBear, AnInactiveBarrierBumpsTheBearAndOpens) {
  race_control* c = ctrl();
  game->find<race_progress>()->level = 4;
  race_barrier* barrier = lay<race_barrier>(0);
  ASSERT_NE(barrier, nullptr);
  (void)c;
  race_bear* b = bear();
  hold(barrier->x - 200);
  b->move = 15;
  ASSERT_TRUE(game->step_until([&] { return barrier->active; }, 30));
  // Contact is 50 px ahead of the bear, and one frame's 15 px is the most it can overshoot.
  EXPECT_LT(barrier->x, b->x + 50 + 15);
  EXPECT_EQ(b->move, -24) << "bumped in the barrier's step";
  EXPECT_NE(barrier->front_id, plat::kNoInstance);
  e->destroy(barrier);
  EXPECT_FALSE(e->exists(barrier->front_id)) << "the front plate goes with it";
}

TEST_F(RaceBear, TheCameraFollowsAndIsPublished) {
  race_bear* b = bear();
  game->step(120);
  const plat::View& v = e->view();
  // Moving 0.4 of the way each frame, the camera trails a bear at 15 by 15 x 0.6 / 0.4.
  EXPECT_NEAR(v.x, b->x - v.w / 2 + 300 - 22.5, 1e-6);
  EXPECT_EQ(race_globals().cam0x, v.x);
  EXPECT_EQ(race_globals().cam0y, v.y);
  EXPECT_EQ(view_globals().view_x, v.x);
  EXPECT_GT(b->x, 1000) << "riding on";
  EXPECT_NEAR(b->y, b->center, 1e-9);
}

TEST(RaceOutfit, TheOutfitTable) {
  test::TestGame game(test::bare_options());
  struct Case {
    plat::Json skin;
    std::string worn;
  } cases[] = {{"default", ""}, {0, "skin_5"}, {1, "skin_2"}, {2, "skin_4"},
               {3, "skin_6"},   {4, "skin_3"}, {5, "skin_1"}, {"5", "skin_1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin.dump());
    // A fresh map for each case, so no earlier outfit remains.
    shell_globals().pombly_skin_map = plat::Json::object();
    shell_globals().pombly_skin_map["skin"] = c.skin;
    EXPECT_EQ(race_outfit_skin(), c.worn);
  }
}

}  // namespace
}  // namespace race
