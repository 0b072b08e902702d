// The trajectory predictor in room_g14 on an empty level: floors only, plus
// test blocks.
#include "action_games/birds_attack/trajectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/physics.h"
#include "tests/action_games/birds_attack/fixture.h"

namespace {

std::unique_ptr<test::TestGame> empty_room() {
  auto g = g14test::game_on("", true, "{}\n");
  g->step(2);  // the floors' bodies
  b2d_traj().b2dTraj_mass = 2;
  b2d_traj_init(1);
  return g;
}

std::vector<plat::PhysPoint> row(plat::PhysPoint start, plat::PhysPoint impulse, int from = 2, int to = 14) {
  b2d_traj_prepare(start, impulse);
  std::vector<plat::PhysPoint> out;
  for (int i = from; i <= to; ++i) out.push_back(b2d_traj_get_point(i));
  return out;
}

TEST(BirdsAttackTrajectory, ZeroImpulseFallsStraightDown) {
  auto g = empty_room();
  const auto dots = row({100, 50}, {0, 0});
  double y = 50;
  for (const auto& p : dots) {
    EXPECT_EQ(p.x, 100);
    EXPECT_GT(p.y, y);
    y = p.y;
  }
}

TEST(BirdsAttackTrajectory, SpeedCapKeepsTheDirection) {
  auto g = empty_room();
  const auto fast = row({100, 0}, {600, -300});
  const double k = 386 / std::hypot(600.0, 300.0) * 2 / 3.14159265358979323846;  // impulse that gives 386
  const auto capped = row({100, 0}, {600 * k, -300 * k});
  for (std::size_t i = 0; i < fast.size(); ++i) {
    EXPECT_NEAR(fast[i].x, capped[i].x, 1e-6);
    EXPECT_NEAR(fast[i].y, capped[i].y, 1e-6);
  }
}

TEST(BirdsAttackTrajectory, ContactsFreezeTheRow) {
  auto g = empty_room();
  plat::Engine& e = g->engine();
  const auto free_row = row({100, 100}, {200, 0});
  oBlock* b = e.create<oBlock>(free_row[4].x + 40, free_row[4].y, 0);
  const auto dots = row({100, 100}, {200, 0});
  // Stopped at the block's near side, and every later dot on the same point.
  const plat::PhysPoint hit = dots[4];
  EXPECT_LT(hit.x, b->x - 32);
  EXPECT_GT(hit.x, b->x - 32 - 10 - 5.01);
  for (std::size_t i = 5; i < dots.size(); ++i) {
    EXPECT_EQ(dots[i].x, hit.x);
    EXPECT_EQ(dots[i].y, hit.y);
  }
  EXPECT_TRUE(b2d_traj().b2dTraj_colled);
  // With s = 1, a contact in step 1 does not freeze.
  b2d_traj_prepare({b->x, b->y}, {0, 0});
  b2d_traj_get_point(1);
  EXPECT_FALSE(b2d_traj().b2dTraj_colled);
}

// One step that meets a block and, further along, the launch platform's top (y 290):
// the floors are marched after the blocks, so the row ends on the floor.
TEST(BirdsAttackTrajectory, ALaterKindInTheSameStepWins) {
  auto g = empty_room();
  g->engine().create<oBlock>(100, 200, 0);
  b2d_traj_prepare({100, 150}, {0, 2 * 386 / 3.14159265358979323846});
  const plat::PhysPoint p = b2d_traj_get_point(20);
  EXPECT_TRUE(b2d_traj().b2dTraj_colled);
  EXPECT_EQ(p.x, 100);
  EXPECT_GE(p.y, 280);
  EXPECT_LE(p.y, 316);
}

TEST(BirdsAttackTrajectory, ASecondPassGoesOn) {
  auto g = empty_room();
  b2d_traj_prepare({100, 0}, {100, -100});
  plat::PhysPoint end{};
  for (int i = 2; i <= 5; ++i) end = b2d_traj_get_point(i);
  const plat::PhysPoint next = b2d_traj_get_point(2);
  EXPECT_GT(next.x, end.x);
}

TEST(BirdsAttackTrajectory, ARestartMakesANewSensor) {
  auto g = empty_room();
  b2d_traj_prepare({100, 0}, {0, 0});
  const plat::InstId first = b2d_traj().b2dTraj_collTester_insid;
  g->engine().room_restart();
  g->step(2);
  b2d_traj_prepare({100, 0}, {0, 0});
  EXPECT_NE(b2d_traj().b2dTraj_collTester_insid, first);
  EXPECT_EQ(g->engine().count<b2dTraj_collTester>(), 1);
  EXPECT_TRUE(plat::has_body(*g->find<b2dTraj_collTester>()));
}

}  // namespace
