// The rides over the fork, the loop and the ramp, active and not, with the bottles laid
// along their paths; the spring's bottles; the chasing lamps.
#include <set>

#include "platform/curves/curve.h"
#include "shell/utilities/utilities.h"

#include "tests/action_games/race/race_fixture.h"

namespace race {
namespace {

// Lays one obstacle at a time, rides the bear over it and watches its state, height and bottles
// frame by frame. lay() must come first: it fills `path` with the new obstacle's bottles and sets
// whether the obstacle is active. ride_past() then steps the game and calls the test's lambda
// after each frame, and collected() compares `path` with what still exists. The barrel and lamp
// tests step the game themselves, since they check exact frames.
struct RaceRide : RaceTest {
  std::set<plat::InstId> path;  // the bottles laid with the obstacle

  void SetUp() override {
    boot();
    enter();
  }
  template <class T>
  T* lay(int type, bool active) {
    // Far behind and not moving, the bear stays away from the new obstacle until the test places
    // it.
    still_bear(-100000);
    std::set<plat::InstId> old;
    // The bottles already on the road are noted so that only newly made ones can enter `path`.
    for (race_item* i : game->all<race_item>()) old.insert(i->id());
    race_control* c = ctrl();
    c->col_arr = {4};
    c->lay_obstacle_segment(type);
    T* found = nullptr;
    // Each match overwrites the one before, so the last visited is returned, or nullptr when there
    // is none.
    e->with<T>([&](T& t) { found = &t; });
    // The five along its path, not the segment's own bottle further on.
    path.clear();
    for (race_item* i : game->all<race_item>()) {
      if (!old.count(i->id()) && found && std::abs(i->x - found->x) < 750) path.insert(i->id());
    }
    if (found) found->active = active;
    return found;
  }
  // Rides from 600 before the obstacle to 900 past it (its road piece still there).
  void ride_past(const plat::Instance& o, const std::function<void()>& each = {}) {
    race_bear* b = bear();
    b->x = o.x - 600;
    b->y = ctrl()->rv + 20;
    b->move = 15;
    b->rise = false;
    b->state = 0;
    b->camTrace = 0;
    // Worked out before the loop, so the ride does not read the obstacle again. The 400 frame
    // limit ends a ride that never gets there, without failing the test by itself.
    const double end = o.x + 900;
    for (int f = 0; f < 400 && b->x < end; ++f) {
      game->step();
      if (each) each();
    }
  }
  // A bottle counts as collected once its instance is gone, whatever removed it, so the count
  // holds only while the road piece under the obstacle is still there.
  int collected() {
    int n = 0;
    for (plat::InstId id : path) n += e->exists(id) ? 0 : 1;
    return n;
  }
};

TEST_F(RaceRide, TheForkTakesTheLowerBranchUnlessActive) {
  for (bool active : {false, true}) {
    SCOPED_TRACE(active);
    race_fork* fork = lay<race_fork>(3, active);
    ASSERT_NE(fork, nullptr);
    double top = 1e9;
    bool forked = false;
    ride_past(*fork, [&] {
      if (bear()->state == 4) {
        forked = true;
        // Since y grows downwards, the smallest value is the highest point of the ride.
        top = std::min(top, bear()->y);
      }
    });
    EXPECT_TRUE(forked);
    EXPECT_EQ(bear()->state, 0);
    if (active) {
      EXPECT_LT(top, fork->y - 50) << "up the arch";
      EXPECT_EQ(path.size(), 5u);
      EXPECT_EQ(collected(), 5) << "its five bottles";
    } else {
      EXPECT_NEAR(top, fork->y + 52, 1e-6) << "the lower branch is the road";
    }
    e->destroy_all<race_road>();
  }
}

TEST_F(RaceRide, AnActiveLoopRidesOneTurnWithTheFrontOverTheBearFrom180) {
  race_loop* loop = lay<race_loop>(4, true);
  ASSERT_NE(loop, nullptr);
  const plat::Instance* front = e->find(loop->draw_part);
  ASSERT_NE(front, nullptr);
  double first = 1e9, last = -1e9;
  bool over_early = false;
  ride_past(*loop, [&] {
    const race_bear* b = bear();
    // The angle is sampled only during the turn, so values from before or after it cannot widen
    // the range.
    if (b->poehali) {
      first = std::min(first, b->loop_ang);
      last = std::max(last, b->loop_ang);
      // Up to 180 degrees the front part must not take a depth below -7; it ends the ride at -11.
      if (b->loop_ang <= 180 && front->depth < -7) over_early = true;
    }
  });
  EXPECT_EQ(first, -90);
  EXPECT_GT(last, 260) << "round to 270, where the ride ends";
  EXPECT_FALSE(over_early);
  EXPECT_TRUE(loop->passed);
  EXPECT_TRUE(loop->draw_part_pass);
  EXPECT_EQ(front->depth, -11);
  EXPECT_EQ(collected(), 5);
  EXPECT_EQ(bear()->state, 0);
}

TEST_F(RaceRide, AnInactiveLoopIsRiddenOver) {
  race_loop* loop = lay<race_loop>(4, false);
  double top = 1e9;
  bool around = false;
  ride_past(*loop, [&] {
    if (bear()->state == 2) top = std::min(top, bear()->y);
    around = around || bear()->poehali;
  });
  EXPECT_FALSE(around);
  EXPECT_FALSE(loop->passed);
  const plat::Curve& c = plat::find_curve("race_loop_curve");
  // The curve's middle value is the height above the loop's y. The tolerance is there because a
  // frame need not fall exactly on the middle.
  EXPECT_NEAR(top, loop->y - c.value(1, 0.5), 5) << "over its top along channel 1";
}

TEST_F(RaceRide, TheRampWhenActive) {
  for (bool active : {false, true}) {
    SCOPED_TRACE(active);
    race_ramp* ramp = lay<race_ramp>(5, active);
    ASSERT_NE(ramp, nullptr);
    bool ramped = false, flew = false;
    ride_past(*ramp, [&] {
      ramped = ramped || bear()->state == 5;
      flew = flew || bear()->state == 1;
    });
    EXPECT_EQ(ramped, active);
    EXPECT_EQ(flew, active);
    if (active) {
      EXPECT_EQ(collected(), 5);
    }
    // The ride can end with the bear still in the air, so it gets up to 60 more frames to come
    // down.
    EXPECT_TRUE(game->step_until([&] { return bear()->state == 0; }, 60)) << "landed";
    e->destroy_all<race_road>();
  }
}

TEST_F(RaceRide, AnActiveSpringCollectsItsFiveBottles) {
  race_spring* spring = lay<race_spring>(2, true);
  ASSERT_NE(spring, nullptr);
  ride_past(*spring);
  EXPECT_EQ(path.size(), 5u);
  EXPECT_EQ(collected(), 5);
}

TEST_F(RaceRide, AnActiveBarrelBurstsIntoAFanOfBottles) {
  race_barrel* barrel = lay<race_barrel>(1, true);
  ASSERT_NE(barrel, nullptr);
  const double bx = barrel->x, by = barrel->y;
  race_bear* b = bear();
  b->x = bx - 100;
  game->step();
  ASSERT_EQ(barrel->arr.size(), 5u) << "burst within 100 of the bear";
  EXPECT_FALSE(barrel->active);
  EXPECT_EQ(barrel->image_alpha, 0);
  EXPECT_EQ(get_anim(*b), "action_3");
  EXPECT_EQ(e->count<race_barrel_part>(), 5);
  std::vector<plat::InstId> bottles = barrel->arr;
  game->step(9);
  // These match 250 x cos(20 x i degrees): 250, 234.9, 191.5, 125 and 43.4, rounded, which is why
  // the check allows 0.5.
  const double right[5] = {250, 235, 192, 125, 43};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const race_item* it = e->find_as<race_item>(bottles[static_cast<size_t>(i)]);
    ASSERT_NE(it, nullptr);
    EXPECT_NEAR(it->x - bx, right[i], 0.5);
    // Each bottle is 12 higher than the one before: bottle 0 is 55 above the barrel's y and bottle
    // 4 is 8 + 95 = 103.
    EXPECT_NEAR(by - 2 * i - it->y, 55 + 10 * i, 1e-9);
    EXPECT_FALSE(it->pick_able) << "still flying";
  }
  game->step();
  for (plat::InstId id : bottles) {
    const race_item* it = e->find_as<race_item>(id);
    // A bottle may already have been collected in this frame, so a missing one passes too.
    EXPECT_TRUE(!it || (it->pick_able && it->kabanosi)) << "drawn in from the 10th frame";
  }
  auto& rec = static_cast<plat::RecordingGraphics&>(e->gfx());
  // Emptied so that the count below covers the draw calls of a single frame.
  rec.calls.clear();
  game->step();
  int masked = 0;
  for (const std::string& c : rec.calls) masked += c == "set_shader shd_inv_alpha";
  EXPECT_EQ(masked, 5) << "each fragment through its mask";
  // Copied while the barrel lives, because its list goes with it and the images are checked
  // afterwards.
  const std::vector<int> masks = barrel->barrel_part_arr;
  e->destroy(barrel);
  EXPECT_EQ(e->count<race_barrel_part>(), 0);
  for (int m : masks) EXPECT_FALSE(e->gfx().image_exists(m)) << "its masks go with it";
}

TEST_F(RaceRide, AnInactiveBarrelStaysWhole) {
  race_barrel* barrel = lay<race_barrel>(1, false);
  const plat::InstId id = barrel->id();
  bool whole = true;
  ride_past(*barrel, [&] {
    // A burst barrel has alpha 0, so alpha 1 in each frame means it never burst. The lookup by id
    // copes with the barrel being removed during the ride.
    if (const race_barrel* b = e->find_as<race_barrel>(id)) whole = whole && b->image_alpha == 1;
    whole = whole && e->count<race_barrel_part>() == 0 && bear()->state == 0;
  });
  EXPECT_TRUE(whole);
}

TEST_F(RaceRide, TheChasingLampsRunOnceLit) {
  race_ramp* ramp = lay<race_ramp>(5, false);
  ramp->alarm[0] = 1;
  game->step(3);
  ASSERT_EQ(ramp->ll_act.size(), 16u);
  EXPECT_EQ(ramp->cur_ll, 3);
  EXPECT_EQ(ramp->alarm[0], 1) << "set again for the next frame";
  // Sixteen lamps make a lap of sixteen frames: 3 + 16 = 19, which wraps round to 3.
  game->step(16);
  EXPECT_EQ(ramp->cur_ll, 3) << "back round to the first after the last";
}

}  // namespace
}  // namespace race
