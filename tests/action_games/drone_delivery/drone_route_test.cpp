// Route drawing, a gesture at a time.
#include "tests/action_games/drone_delivery/drone_fixture.h"

namespace {

using dronet::DroneTest;

TEST_F(DroneTest, PressingADroneMakesAPhantomAndARoute) {
  dronet::enter(game);
  drone& d = *drones()[0];
  game.press_room(0, d.x, d.y);
  game.step();
  ASSERT_TRUE(d.md);
  phantom_drone* p = game.find<phantom_drone>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->parent, d.id());
  EXPECT_DOUBLE_EQ(p->image_alpha, 0.5);
  EXPECT_EQ(route_points(d), 1);
  double fx = d.x, fy = d.y;
  drag_to(fx, fy, d.x + 60, d.y);
  EXPECT_GE(route_points(d), 6);
}

}  // namespace
