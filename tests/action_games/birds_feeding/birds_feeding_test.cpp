// The birds-feeding game in room_g11: the shared palette and curve sampler, the
// bag of bird colours, the seed colour rule, the wire on displays of three
// aspects, the multisample choice and a pack without the big bird's skeleton.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "action_games/shared_palette.h"
#include "platform/app/app.h"
#include "platform/skeleton/skeleton_state.h"
#include "shell/view/setup_view.h"
#include "tests/action_games/birds_feeding/birds_fixture.h"

namespace {

using birdst::BirdsTest;

// Slots 0 to 10 are pinned to exact numbers because later tests compare a tint with getColor of a
// colour index. The red check works on the low byte: 205055 is 800 * 256 + 255, so masking with
// 0xFF leaves 255. An index on either side of the table gives 0 instead of reading past it.
TEST(BirdsPalette, ElevenColoursAndBlackOutside) {
  const int want[] = {205055, 52353, 313599, 15486017, 8609023, 12400562, 16777215, 131586, 278412, 301055, 9013645};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(getColor(i), want[i]) << i;
  EXPECT_EQ(getColor(0) & 0xFF, 0xFF) << "red in the low byte";
  EXPECT_EQ(getColor(-1), 0);
  EXPECT_EQ(getColor(11), 0);
}

TEST(BirdsBezier, SampleCountsTheFloorRuleAndTheEmptyList) {
  const std::vector<CurvePoint> wire{{-10, 383}, {512, 663}, {1034, 383}};
  const std::vector<CurvePoint> fine = bezier(wire, 0.01);
  // The sampler's t is a running sum that starts at 0. A hundred additions of 0.01 end slightly
  // above 1 through rounding, so the sample at 1 drops out and 100 remain. A step of 0.5 is exact
  // in binary, so the single-point case below does reach 1 and gives three samples: 0, 0.5 and 1.
  ASSERT_EQ(fine.size(), 100u);
  EXPECT_EQ(bezier(wire).size(), 20u);
  EXPECT_EQ(fine.front().x, -10);
  EXPECT_EQ(fine.front().y, 383);
  // The last sample is t = 0.99, not the end point.
  EXPECT_LT(fine.back().x, 1034);
  for (const double t : {0.3, 0.49, 0.99}) {
    const size_t i = static_cast<size_t>(std::lround(t * 100));
    // Repeats the additions instead of using t itself, so the expected value carries the same
    // rounding drift as the sampler. Under a floor, a tiny difference in t can become a whole
    // unit.
    const double tt = [&] {
      double s = 0;
      for (size_t k = 0; k < i; ++k) s += 0.01;
      return s;
    }();
    // Each of the three interpolations floors its own step. At t = 0.3, ax is -10 + floor(156.6) =
    // 146, bx is 512 + 156 = 668, and the sample's x is 146 + floor(156.6) = 302. On the falling
    // leg the floor goes downward: at 0.49, -137.2 becomes -138.
    const double ax = -10 + std::floor((512 - -10) * tt), ay = 383 + std::floor((663 - 383) * tt);
    const double bx = 512 + std::floor((1034 - 512) * tt), by = 663 + std::floor((383 - 663) * tt);
    EXPECT_EQ(fine[i].x, ax + std::floor((bx - ax) * tt)) << t;
    EXPECT_EQ(fine[i].y, ay + std::floor((by - ay) * tt)) << t;
  }
  EXPECT_TRUE(bezier({}, 0.01).empty());
  const std::vector<CurvePoint> one{{5, 7}};
  EXPECT_EQ(bezier(one, 0.5).size(), 3u);
}

TEST_F(BirdsTest, BirdXAndYFollowTheWire) {
  birds_controller& c = ctl();
  c.dist_from_main_bird = 100;
  const std::vector<double> xs = get_bird_x(10);
  // The offsets from the middle, 512, are 10 + 100 * k for k = 1 to 3. The right side is listed
  // first, then the left, each going outward: 512 + 110 = 622 and 512 - 110 = 402.
  const std::vector<double> want{622, 722, 822, 402, 302, 202};
  EXPECT_EQ(xs, want);
  const std::vector<CurvePoint> curve{{0, 1}, {100, 2}, {200, 3}};
  // A position left of the curve takes the first sample's height, and 105 takes that of the sample
  // at 100. Where no sample is accepted, as at 150 or with an empty curve, the controller's ystart
  // is the fallback.
  EXPECT_EQ(get_bird_y(-50, curve), 1);
  EXPECT_EQ(get_bird_y(105, curve), 2);
  EXPECT_EQ(get_bird_y(150, curve), c.ystart) << "the last sample is not taken";
  EXPECT_EQ(get_bird_y(0, {}), c.ystart);
}

TEST_F(BirdsTest, TenBirdsShowTenColoursAndTheEleventhStartsANewShuffle) {
  birds_controller& c = ctl();
  for (int round = 0; round < 2; ++round) {
    // The bird already present counts as the round's first, so nine events complete the ten
    // colours and empty the bag. The tenth event refills it and draws one, leaving nine; that bird
    // opens the next round.
    std::set<int> seen{big().color};
    for (int n = 1; n < 10; ++n) {
      c.user_event(1);
      seen.insert(big().color);
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen.count(10), 0u) << "never grey";
    EXPECT_TRUE(c.colors.empty());
    c.user_event(1);
    EXPECT_EQ(c.colors.size(), 9u);
  }
  // One bird from the start plus two rounds of ten events.
  EXPECT_EQ(c.bird_num, 21);
  const auto tint = big().skeleton->slot_colour("body_main");
  ASSERT_TRUE(tint);
  EXPECT_EQ(tint->first, getColor(big().color));
  EXPECT_EQ(tint->second, 1);
}

TEST_F(BirdsTest, AfterThreeOtherColoursTheNextSeedIsTheBirds) {
  const int target = big().color;
  std::set<plat::InstId> known;
  std::vector<int> order;
  game.step_until(
      [&] {
        // Seeds leave the conveyor while the test waits, so each is noted by id the first time it
        // is seen. No bird is fed here, so the target colour stays the same throughout.
        e.with<seed>([&](seed& s) {
          if (known.insert(s.id()).second) order.push_back(s.color);
        });
        return order.size() >= 80;
      },
      80 * 61);
  ASSERT_GE(order.size(), 80u);
  int count = 0, forced = 0, chance = 0;
  for (const int c : order) {
    // The count is the run of other colours since the last seed of the bird's colour. After other,
    // other, other the fourth must match; a match after only one or two others also sets the run
    // back to 0.
    if (count == 3) {
      EXPECT_EQ(c, target);
      ++forced;
      count = 0;
      continue;
    }
    if (c == target) ++chance;
    count = c == target ? 0 : count + 1;
  }
  EXPECT_GT(forced, 0);
  EXPECT_GT(chance, 0) << "a chance seed of its colour resets the count";
  for (const seed* s : game.all<seed>()) EXPECT_EQ(s->image_blend, getColor(s->color));
}

struct Aspect {
  int w, h;
};

TEST(BirdsViews, WireEndsAndLandingSpotsFollowTheView) {
  for (const Aspect a : {Aspect{1280, 720}, Aspect{1024, 768}, Aspect{2500, 1000}}) {
    birdst::Boot b;
    b.display_w = a.w;
    b.display_h = a.h;
    auto owned = birdst::booted_game(b);
    test::TestGame& game = *owned;
    ASSERT_TRUE(test::boot_to_menu(game));
    birdst::enter(game);
    game.step();
    const birds_controller& c = *game.find<birds_controller>();
    const ViewGlobals& v = view_globals();
    ASSERT_EQ(c.curve.size(), 100u);
    EXPECT_EQ(c.curve.front().x, v.view_x - 10) << a.w;
    // The end point is never a sample; the first control point moves by floor
    // steps.
    EXPECT_LT(c.curve.back().x, v.view_x + v.view_width + 10);
    // With control points at -10, 512 and 1034, the last sample is 506 + 516 = 1022: short of the
    // end at 1034, yet past 1004.
    EXPECT_GT(c.curve.back().x, v.view_x + v.view_width - 20);
    std::vector<CurvePoint> want;
    // The expected spots are gathered in table order with the view's edges included, so the
    // comparison below also pins the order of birds_targets.
    for (const birds_controller::Bush& bush : birds_controller::bush_table()) {
      for (const CurvePoint& p : bush.spots) {
        if (p.x >= v.view_x && p.x <= v.view_x + v.view_width && p.y >= v.view_y && p.y <= v.view_y + v.view_height)
          want.push_back(p);
      }
    }
    ASSERT_EQ(c.birds_targets.size(), want.size()) << a.w;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(c.birds_targets[i].x, want[i].x);
      EXPECT_EQ(c.birds_targets[i].y, want[i].y);
    }
    for (const mini_bird* m : game.all<mini_bird>()) {
      bool listed = false;
      for (const CurvePoint& p : c.birds_targets) listed = listed || (p.x == m->target.x && p.y == m->target.y);
      EXPECT_TRUE(listed);
    }
    // Only a view wider than 2.4 : 1 reaches the outer bushes' far spots.
    EXPECT_EQ(c.birds_targets.size(), a.w == 2500 ? 10u : 8u) << a.w;
  }
}

TEST(BirdsMultisample, TheLevelByTheOfferedSet) {
  struct Case {
    std::vector<int> offered;
    int level;
  };
  // Only exactly {2} and exactly {2, 4} lower the level. Each other set here gives 8, including
  // the empty one and {4} alone.
  for (const Case& k :
       {Case{{2}, 2}, Case{{2, 4}, 4}, Case{{4, 8}, 8}, Case{{2, 4, 8}, 8}, Case{{}, 8}, Case{{4}, 8}, Case{{2, 8}, 8}})
    EXPECT_EQ(birds_controller::multisample_level(k.offered), k.level) << k.offered.size();
}

// A recording backend that offers multisample levels and keeps what it is
// asked.
class OfferingGraphics : public plat::RecordingGraphics {
 public:
  std::vector<int> offered;
  int level = 0;
  // -1 means set_vsync was not called, so a later 0 proves that the room switched it off.
  int vsync = -1;
  std::vector<int> multisample_levels() const override { return offered; }
  void set_multisample(int l) override { level = l; }
  void set_vsync(bool on) override { vsync = on ? 1 : 0; }
};

TEST(BirdsMultisample, TheRoomAsksTheBackendAndTurnsVsyncOff) {
  for (const auto& [offered, want] :
       std::vector<std::pair<std::vector<int>, int>>{{{2}, 2}, {{2, 4}, 4}, {{4, 8}, 8}}) {
    // The fixture's images would go to the backend that is replaced below, so they are skipped
    // here and added to the new one before the boot. The test keeps its own shared pointer to read
    // the requested level afterwards.
    auto owned = birdst::booted_game(birdst::Boot{.recording = false, .leave_out = {}});
    test::TestGame& game = *owned;
    auto g = std::make_shared<OfferingGraphics>();
    g->offered = offered;
    g->add_image("spr_mask_scr", 1, 1, 1, 0, 0);
    g->add_image("spr_button_back", 100, 100, 2, 50, 50);
    plat::use_graphics(game.engine(), g);
    ASSERT_TRUE(test::boot_to_menu(game));
    birdst::enter(game);
    ASSERT_EQ(game.engine().room_name(), "room_g11");
    EXPECT_EQ(g->level, want);
    EXPECT_EQ(g->vsync, 0);
  }
}

TEST(BirdsBadPack, WithoutTheBigBirdsSkeletonTheTaskStillEnds) {
  auto owned = birdst::booted_game({.leave_out = {"bird_game.json", "wire_snap.json"}});
  test::TestGame& game = *owned;
  ASSERT_TRUE(test::boot_to_menu(game));
  birdst::enter(game);
  plat::Engine& e = game.engine();
  birds_controller& c = *game.find<birds_controller>();
  bird& b = *game.find<bird>();
  EXPECT_EQ(b.sprite_index, e.gfx().gear());
  // Four direct feeding events stand in for four eaten seeds, which is what starts the wait for
  // the wire's snap.
  for (int i = 0; i < 4; ++i) b.user_event(0);
  ASSERT_TRUE(game.step_until([&] { return c.free_wire_seq; }, bird::kBelchDelay + 1));
  // The missing curve is 0: the wire's middle flies to the top.
  game.step();
  EXPECT_EQ(c.curve_y, 0);
  const int num = c.bird_num;
  EXPECT_TRUE(game.step_until([&] { return c.bird_num == num + 1; }, 600)) << "the next bird after the end";
}

}  // namespace
