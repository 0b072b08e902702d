// The routines every scene of the shorts shares.
#include <gtest/gtest.h>

#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/view/load_sprite.h"
#include "shorts/core/scene_helpers.h"
#include "tests/support/test_game.h"

namespace {

// Counts its path endings and notes the frame of the last one, so a test can tell a late arrival
// from a repeated one. It has no picture to draw.
class flyer : public plat::Instance {
  OBJECT(flyer, plat::Instance)

 public:
  void on_path_end() override {
    ++ends;
    arrived = plat::eng().frame_number();
  }
  void on_draw() override {}
  int ends = 0;
  std::uint64_t arrived = 0;
};

struct Helpers : ::testing::Test {
  Helpers() : game(test::bare_options()) {
    game.engine().define_room("room_a");
    game.engine().define_room("room_b");
    game.start("room_a");
  }
  test::TestGame game;
};

TEST_F(Helpers, AFlightRunsStraightAtItsSpeedAndFreesItsPath) {
  plat::Engine& e = game.engine();
  flyer* f = e.create<flyer>(0, 0, 0);
  // 35 at factor 40: 14 units a frame.
  short_fly(*f, 140, 0, 35, 40);
  const int path = plat::path_index(*f);
  ASSERT_TRUE(plat::path_exists(path));
  const std::uint64_t start = e.frame_number();
  // 140 / 14 = 10 frames: nine leave the piece at 126 and the tenth brings it to its end.
  game.step(9);
  EXPECT_NEAR(f->x, 126, 1e-6);
  EXPECT_EQ(f->ends, 0);
  game.step();
  EXPECT_EQ(f->ends, 1);
  // `start` is the number of the first frame still to run, so the tenth frame carries `start + 9`.
  EXPECT_EQ(f->arrived, start + 9);
  EXPECT_DOUBLE_EQ(f->x, 140);
  EXPECT_FALSE(plat::path_exists(path)) << "freed when the flight ended";

  // A new flight replaces the running one; a piece that goes frees its path.
  short_fly(*f, 0, 0, 10, 100);
  const int first = plat::path_index(*f);
  short_fly(*f, 0, 100, 10, 100);
  EXPECT_FALSE(plat::path_exists(first));
  const int second = plat::path_index(*f);
  e.destroy(f);
  game.step();
  EXPECT_FALSE(plat::path_exists(second));

  flyer* g = e.create<flyer>(0, 0, 0);
  // One unit a frame over 500 units, so the flight is still under way when the room changes.
  short_fly(*g, 500, 0, 1, 100);
  const int third = plat::path_index(*g);
  e.room_goto("room_b");
  game.step(2);
  EXPECT_FALSE(plat::path_exists(third)) << "a room change drops the piece and its path";
}

TEST(ShortStepReal, StopsExactlyOnItsBound) {
  double v = 0;
  // Ten additions of 0.1 in doubles give 0.9999999999999999, so the step has to settle on the
  // bound by itself for the exact comparison to hold.
  for (int i = 0; i < 10; ++i) v = short_step_real(v, 0.1, 1);
  EXPECT_EQ(v, 1.0);
  // An overshoot is cut to the bound, 1.05 to 1 and, with a negative step, -0.05 to 0. A sum short
  // of the bound is left as it is.
  EXPECT_EQ(short_step_real(0.95, 0.1, 1), 1.0);
  EXPECT_EQ(short_step_real(0.05, -0.1, 0), 0.0);
  EXPECT_DOUBLE_EQ(short_step_real(0.2, 0.1, 1), 0.3);
  // The tolerance absorbs rounding error only: a difference of 0.0001 already counts as unequal.
  EXPECT_TRUE(short_real_eq(0.9999999999999999, 1));
  EXPECT_FALSE(short_real_eq(0.9999, 1));
}

TEST_F(Helpers, SlotsTakeTheColourByPrefixOrNameAndAnOutcomeHoldsItsLastFrame) {
  plat::Engine& e = game.engine();
  flyer* p = e.create<flyer>(0, 0, 0);
  p->sprite_index = load_animation("shorts/shutters.json");
  plat::SkeletonState* s = plat::skeletons().state(*p);
  ASSERT_TRUE(s) << "the shutters' stand-in skeleton";
  // Without the last argument "panel" is a prefix and reaches both `panel_l` and `panel_r`; with
  // it "edge_l" is a whole name and `edge_r` keeps its colour.
  short_colour_slots(*p, "panel", 0x0000FF);
  short_colour_slots(*p, "edge_l", 0x00FF00, true);
  EXPECT_EQ(s->slot_colour("panel_l")->first, 0x0000FF);
  EXPECT_EQ(s->slot_colour("panel_r")->first, 0x0000FF);
  EXPECT_EQ(s->slot_colour("edge_l")->first, 0x00FF00);
  EXPECT_EQ(s->slot_colour("edge_l")->second, 1);
  EXPECT_NE(s->slot_colour("edge_r")->first, 0x00FF00);

  short_hold_outcome(*p, "action_open");
  EXPECT_EQ(s->animation(), "action_open");
  EXPECT_EQ(s->frame(), 29);
  EXPECT_EQ(p->image_speed, 0);
  // With the speed at 0 further frames must not move the animation off its last one.
  game.step(5);
  EXPECT_EQ(s->frame(), 29);

  flyer* bare = e.create<flyer>(0, 0, 0);
  short_colour_slots(*bare, "panel", 0x0000FF);  // no skeleton: nothing
  // Even without a skeleton the hold still stops the picture's animation.
  short_hold_outcome(*bare, "action_open");
  EXPECT_EQ(bare->image_speed, 0);
}

}  // namespace
