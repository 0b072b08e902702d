// Dragging the apples of room_g6: eaten near the animal of their colour before the
// finger lifts, home again otherwise, the locks on pressing and the apple's bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/gfx/collision.h"
#include "shell/colours/cols.h"
#include "shell/dialogs/no_internet.h"
#include "shell/game_over/button_back.h"
#include "shell/view/setup_view.h"
#include "tests/colour_games/g6/g6_fixture.h"

namespace {

using g6t::G6Test;

// Drives apples with simulated fingers and checks what the animal, the sounds and the apple's
// position do in the frames that follow. Every test starts in the room once it waits for a press,
// as an earlier press could be refused. A drag takes one frame for the press and another for the
// move, and being eaten is decided during the move, before any release. An eaten apple's instance
// is gone, so its pointer must not be used again.
struct G6Drag : G6Test {
  void SetUp() override {
    G6Test::SetUp();
    enter();
    until_waiting();
  }
  // Presses the apple at its centre and moves the finger to (x, y) in the next frame.
  void hold_to(g6_apple* a, double x, double y) {
    game.press_room(0, a->x, a->y);
    game.step();
    // A failed assertion leaves only this helper, so the test that called it carries on.
    ASSERT_TRUE(a->tap);
    game.move_room(0, x, y);
    game.step();
  }
};

TEST_F(G6Drag, TheRightAppleIsEatenWithin149PxBeforeTheFingerLifts) {
  g6_apple* right = right_apple();
  g6_char* a = animal();
  hold_to(right, a->x + 149, a->y);
  EXPECT_EQ(e.count<g6_apple>(), 2) << "eaten";
  EXPECT_EQ(a->animation(), "eat-1");
  EXPECT_TRUE(a->block_after_success);
  EXPECT_TRUE(playing("g4_char_eat"));
  EXPECT_TRUE(playing(name_col(a->val).value()));
  // Nothing more is taken.
  game.release_room(0, a->x + 149, a->y);
  game.step(10);
  g6_apple* other = apples()[0];
  // A second finger presses one of the two apples left, so the refusal comes from the finished
  // task and not from the first finger.
  game.press_room(1, other->x, other->y);
  game.step();
  EXPECT_FALSE(other->tap);
}

TEST_F(G6Drag, At150PxTheRightAppleIsRefusedAndFliesHome) {
  g6_apple* right = right_apple();
  g6_char* a = animal();
  const double sx = right->x, sy = right->y;
  // One pixel further than in the test above: the reach is strictly less than 150 px.
  hold_to(right, a->x + 150, a->y);
  ASSERT_EQ(e.count<g6_apple>(), 3);
  EXPECT_EQ(right->depth, g6_apple::kHeldDepth);
  game.release_room(0, a->x + 150, a->y);
  game.step();
  EXPECT_EQ(a->animation(), "noeat-1");
  EXPECT_TRUE(playing("gc_drag_fail"));
  EXPECT_FALSE(shell_globals().key_block);
  // One more frame is enough for the apple to be exactly back at its start.
  game.step();
  EXPECT_EQ(right->x, sx);
  EXPECT_EQ(right->y, sy);
  EXPECT_EQ(right->depth, g6_apple::kRestDepth);
  EXPECT_FALSE(right->flying());
}

TEST_F(G6Drag, ATapMakesTheAnimalShakeItsHeadWithoutTheFailSound) {
  g6_apple* apple = wrong_apple();
  game.press_room(0, apple->x, apple->y);
  game.step();
  EXPECT_TRUE(playing("gc_drag_start"));
  // Released where it was pressed, the apple counts as tapped and not dragged, so the fail sound
  // is left out.
  game.release_room(0, apple->x, apple->y);
  game.step();
  EXPECT_EQ(animal()->animation(), "noeat-1");
  EXPECT_FALSE(playing("gc_drag_fail"));
}

TEST_F(G6Drag, PressesAreRefusedForSevenFramesAfterAReleaseAndWhileTheNoticeIsUp) {
  g6_apple* apple = wrong_apple();
  game.press_room(0, apple->x, apple->y);
  game.step();
  game.release_room(0, apple->x, apple->y);
  game.step();
  // Each pass uses two frames, one for the press and one for the release, so f takes the values 1,
  // 3, 5 and 7. The first three presses are refused and the one at 7 is taken, which ends the loop
  // with the finger still down.
  for (int f = 1; f <= 7; ++f) {
    game.press_room(1, apple->x, apple->y);
    game.step();
    EXPECT_EQ(apple->tap, f == 7) << "frame " << f << " after the release";
    if (apple->tap) break;
    game.release_room(1, apple->x, apple->y);
    game.step();
    ++f;
  }
  game.release_room(1, apple->x, apple->y);
  // Ten frames outlast the lock after a release, so the notice alone explains the refusal below.
  game.step(10);
  e.create<no_internet>(512, 287, -1000);
  game.press_room(2, apple->x, apple->y);
  game.step();
  EXPECT_FALSE(apple->tap);
}

TEST_F(G6Drag, AnAppleStopsAtTheBackButtonAndKeepsInsideTheView) {
  g6_apple* apple = wrong_apple();
  game.press_room(0, apple->x, apple->y);
  game.step();
  // Towards the back button in small moves.
  const double x0 = apple->x, y0 = apple->y;
  const ViewGlobals& v = view_globals();
  const double bx = v.view_x + 56, by = v.view_y + 56;
  // A hundred equal moves bring the finger to the button step by step, and the overlap is checked
  // after each one, not just at the end.
  for (int i = 1; i <= 100; ++i) {
    game.move_room(0, x0 + (bx - x0) * i / 100, y0 + (by - y0) * i / 100);
    game.step();
    ASSERT_FALSE(plat::place_meeting(*apple, apple->x, apple->y, button_back::static_type())) << "move " << i;
  }
  EXPECT_GT(std::hypot(apple->x - bx, apple->y - by), 50);
  game.move_room(0, v.view_x + v.view_width + 300, v.view_y + v.view_height + 300);
  game.step();
  // The finger goes 300 px past the corner but the apple stays 50 px from the right edge and 150
  // px from the bottom. In a view of 1024 by 575 at 0, 0 that is 974, 425.
  EXPECT_DOUBLE_EQ(apple->x, v.view_x + v.view_width - 50);
  EXPECT_DOUBLE_EQ(apple->y, v.view_y + v.view_height - 50 - 100);
}

}  // namespace
