#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/collision.h"
#include "platform/paths/path.h"
#include "platform/paths/potential.h"
#include "tests/support/test_game.h"

namespace {

class block : public plat::Instance {
  OBJECT(block, plat::Instance)
};

class flyer : public plat::Instance {
  OBJECT(flyer, plat::Instance)
};

// A wall at x 195..205 between a start at (100, 200) and a goal at (300, 200).
struct PlanTest : ::testing::Test {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  plat::RecordingGraphics& g = static_cast<plat::RecordingGraphics&>(e.gfx());
  int unit = -1;
  flyer* f = nullptr;
  plat::PotentialSettings s{60, 5, 3, true};
  void SetUp() override {
    e.define_room("t", 1024, 575);
    game.start("t");
    unit = g.add_image("unit", 10, 10, 1, 0, 0);
    const int body = g.add_image("body", 20, 20, 1, 10, 10);
    f = e.create<flyer>(100, 200, 0, [&](flyer& i) { i.sprite_index = body; });
  }
  // A block covering x1..x2, y1..y2.
  void wall(double x1, double y1, double x2, double y2) {
    e.create<block>(x1, y1, 0, [&](block& b) {
      b.sprite_index = unit;
      b.image_xscale = (x2 - x1) / 10;
      b.image_yscale = (y2 - y1) / 10;
    });
  }
  // Checks that the route runs from the flyer to the goal in steps of at most 10
  // without the flyer's body touching a block anywhere on it.
  void expect_clear_route(const plat::Path& p, double gx, double gy) {
    ASSERT_GE(p.count(), 2);
    EXPECT_DOUBLE_EQ(p.point(0).x, f->x);
    EXPECT_DOUBLE_EQ(p.point(0).y, f->y);
    EXPECT_DOUBLE_EQ(p.point(p.count() - 1).x, gx);
    EXPECT_DOUBLE_EQ(p.point(p.count() - 1).y, gy);
    for (int i = 0; i < p.count(); ++i) {
      const plat::PathPoint q = p.point(i);
      EXPECT_FALSE(plat::place_meeting(*f, q.x, q.y, block::static_type())) << i;
      if (i > 0) {
        EXPECT_LE(std::hypot(q.x - p.point(i - 1).x, q.y - p.point(i - 1).y), 10 + 1e-9);
      }
    }
  }
};

TEST_F(PlanTest, FindsTheGapInTheWall) {
  struct Case {
    double gap_top, gap_bottom;
  };
  // The gap on the straight line, and one well below it.
  const Case cases[] = {{170, 230}, {250, 310}};
  for (const Case& c : cases) {
    e.destroy_all<block>();
    wall(195, -2000, 205, c.gap_top);
    wall(195, c.gap_bottom, 205, 2000);
    const int path = plat::path_add();
    ASSERT_TRUE(plat::potential_path(path, *f, 300, 200, 10, 4, block::static_type(), s)) << c.gap_top;
    const plat::Path& p = *plat::path_get(path);
    expect_clear_route(p, 300, 200);
    EXPECT_LE(p.length(), 4 * 200 + 1e-9);
    bool through = false;
    for (int i = 0; i < p.count(); ++i) {
      const plat::PathPoint q = p.point(i);
      through |= std::abs(q.x - 200) <= 10 && q.y > c.gap_top && q.y < c.gap_bottom;
    }
    EXPECT_TRUE(through) << c.gap_top;
    EXPECT_EQ(f->x, 100);  // planning moves nobody
  }
}

TEST_F(PlanTest, FailsWhenTheWallIsClosedOrTheDetourTooLong) {
  wall(195, -2000, 205, 2000);
  const int path = plat::path_add();
  plat::path_get(path)->add_point(1, 1);
  EXPECT_FALSE(plat::potential_path(path, *f, 300, 200, 10, 4, block::static_type(), s));
  EXPECT_EQ(plat::path_get(path)->count(), 0);
  // Boxed in so tightly that no direction is free: it gives up instead of turning for ever.
  e.destroy_all<block>();
  wall(65, 165, 135, 175);
  wall(65, 225, 135, 235);
  wall(65, 165, 75, 235);
  wall(125, 165, 135, 235);
  EXPECT_FALSE(plat::potential_path(path, *f, 300, 200, 10, 1000, block::static_type(), s));
  EXPECT_FALSE(plat::potential_path(plat::path_add() + 1000, *f, 300, 200, 10, 4, block::static_type(), s));
}

TEST_F(PlanTest, OpenGroundIsAStraightLineAndAStepMovesTheInstance) {
  const int path = plat::path_add();
  ASSERT_TRUE(plat::potential_path(path, *f, 100, 255, 10, 4, block::static_type(), s));
  const plat::Path& p = *plat::path_get(path);
  EXPECT_EQ(p.count(), 7);  // 5 whole steps and the last 5 units
  EXPECT_NEAR(p.length(), 55, 1e-9);

  // One step at a time, heading down already: the last one lands on the goal.
  f->direction = 270;
  int steps = 0;
  while (!plat::potential_step(*f, 100, 230, 10, block::static_type(), s) && steps < 10) ++steps;
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(f->y, 230);
  // A block straight ahead: the step turns aside within the maximum turn.
  wall(98, 270, 102, 280);
  plat::potential_step(*f, 100, 330, 10, block::static_type(), s);
  EXPECT_NE(f->x, 100);
  EXPECT_LE(std::abs(f->direction - 270), 60 + 1e-9);
}

}  // namespace
