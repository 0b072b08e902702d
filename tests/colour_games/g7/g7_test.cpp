// The mix-colours game in room_g7.
#include <gtest/gtest.h>

#include "tests/colour_games/g7/g7_fixture.h"

namespace {

using g7::G7Test;

TEST_F(G7Test, TheRoomHoldsTheMixingCanAndThreePaintCans) {
  enter();
  ASSERT_TRUE(can());
  EXPECT_EQ(cans().size(), 3u);
}

}  // namespace
