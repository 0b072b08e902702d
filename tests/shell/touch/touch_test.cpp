/*
 * Plays fingers against a running game and reads back what the touched instances recorded.
 * Presses, moves and releases are set between frames and take effect in the next game.step(), so
 * the tests alternate the two. TouchTest starts a room with an mtPool in it, and small button
 * subclasses count presses or note the frame of the action, user event 15. The alignment tests at
 * the end build their own game, because they change the view or the display.
 */
#include <gtest/gtest.h>

#include "shell/touch/align_ui.h"
#include "shell/view/bg.h"
#include "shell/touch/btn.h"
#include "shell/touch/btn_restart.h"
#include "shell/touch/button_parent.h"
#include "shell/touch/draggable_parent.h"
#include "shell/game_over/game_over.h"
#include "shell/touch/mtPool.h"
#include "shell/touch/power_save.h"
#include "tests/support/test_game.h"

namespace {

// A 100 x 100 image with its origin at the centre.
int square(plat::Engine& e) {
  // The cast is unchecked, so the engine has to run on the recording graphics. With this image an
  // instance at 200, 200 covers about 150 to 250 both ways, which the finger positions below rely
  // on.
  auto& g = static_cast<plat::RecordingGraphics&>(e.gfx());
  int img = g.find_image("square");
  return img > 0 ? img : g.add_image("square", 100, 100, 1, 50, 50);
}

class pressable : public button_parent {
  OBJECT(pressable, button_parent)

 public:
  int actions = 0, presses = 0;
  void on_touch_press() override {
    ++presses;
    // The base handler must still run, or this override would replace the button's own press
    // handling.
    button_parent::on_touch_press();
  }
  // The comparison adds 1 for event 15 and 0 for other events.
  void on_user_event(int n) override { actions += n == 15; }
};

// Keeps the frame of each action, so that a test can measure the delay after the press.
class squash : public btn {
  OBJECT(squash, btn)

 public:
  std::vector<std::uint64_t> acted;
  void on_user_event(int n) override {
    if (n == 15) acted.push_back(plat::eng().frame_number());
  }
};

// Opts out of the freeze that a pressed btn puts on the others.
class answer : public squash {
  OBJECT(answer, squash)

 public:
  bool frozen_by_others() const override { return false; }
};

class piece : public draggable_parent {
  OBJECT(piece, draggable_parent)
};

class listener : public mtObj {
  OBJECT(listener, mtObj)

 public:
  int global_presses = 0, global_releases = 0, overs = 0;
  void on_create() override {
    mtObj::on_create();
    // Set after the base call, so nothing done there can overwrite it.
    mt_global = true;
  }
  void on_global_press() override { ++global_presses; }
  void on_global_release() override { ++global_releases; }
  void on_touch_release_over() override { ++overs; }
};

struct TouchTest : ::testing::Test {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  mtPool* pool = nullptr;
  void SetUp() override {
    e.define_room("t");
    game.start("t");
    pool = e.create<mtPool>(0, 0, 100);
  }
  template <class T>
  T* at(double x, double y, double depth) {
    // The square makes the instance touchable; one without an image is never hit.
    T* t = e.create<T>(x, y, depth, [this](T& i) { i.sprite_index = square(e); });
    return t;
  }
  // Takes two frames, so the press and the release are seen in separate steps.
  void tap(int f, double x, double y) {
    game.press_room(f, x, y);
    game.step();
    game.release_room(f, x, y);
    game.step();
  }
};

TEST_F(TouchTest, EqualDepthsGoToTheFirstInInstanceOrderLowerDepthWins) {
  auto* a = at<pressable>(200, 200, 0);
  auto* b = at<pressable>(220, 200, 0);
  // At x 210 the finger is inside both a (150 to 250) and b (170 to 270), so only the order
  // decides.
  tap(0, 210, 200);
  EXPECT_EQ(a->actions, 1);
  EXPECT_EQ(b->actions, 0);
  auto* top = at<pressable>(210, 200, -1);
  tap(0, 210, 200);
  EXPECT_EQ(top->actions, 1);
  EXPECT_EQ(a->actions, 1);
}

TEST_F(TouchTest, OnePressPerFrameTheOtherFingerIsLostUntilPressedAgain) {
  auto* upper = at<pressable>(200, 200, -5);
  auto* lower = at<pressable>(600, 200, 0);
  // Finger 0 is set first, yet the single press of the frame goes to the instance with the lower
  // depth, under finger 1.
  game.press_room(0, 600, 200);
  game.press_room(1, 200, 200);
  game.step();
  EXPECT_EQ(upper->presses, 1);
  EXPECT_EQ(lower->presses, 0);
  game.step(3);
  EXPECT_EQ(lower->presses, 0);  // never delivered later
  game.release_room(0, 600, 200);
  game.release_room(1, 200, 200);
  game.step();
  EXPECT_EQ(upper->actions, 1);
  EXPECT_EQ(lower->actions, 0);
}

TEST_F(TouchTest, SlidingOffCancelsAndSlidingBackDoesNotResume) {
  auto* b = at<pressable>(200, 200, 0);
  game.press_room(0, 200, 200);
  game.step(3);
  EXPECT_TRUE(b->mouse_down);
  EXPECT_LT(b->image_xscale, 1);
  game.move_room(0, 500, 500);
  game.step();
  EXPECT_FALSE(b->mouse_down);
  EXPECT_FALSE(b->mt_over);
  // The finger never left the glass, so coming back is no new press and the release gives no
  // action.
  game.move_room(0, 200, 200);
  game.step();
  game.release_room(0, 200, 200);
  game.step();
  EXPECT_EQ(b->actions, 0);
  game.step(60);
  EXPECT_EQ(b->image_xscale, 1);  // eased back and set exactly
  EXPECT_EQ(b->state, 0);
}

TEST_F(TouchTest, WhileOneButtonIsHeldTheOthersIgnorePresses) {
  auto* first = at<pressable>(200, 200, 0);
  auto* second = at<pressable>(600, 200, 0);
  game.press_room(0, 200, 200);
  game.step();
  game.press_room(1, 600, 200);
  game.step();
  // Finger 0 still holds the first button, so this whole press and release by finger 1 is lost.
  game.release_room(1, 600, 200);
  game.step();
  EXPECT_EQ(second->actions, 0);
  game.release_room(0, 200, 200);
  game.step();
  EXPECT_EQ(first->actions, 1);
  tap(1, 600, 200);
  EXPECT_EQ(second->actions, 1);
}

TEST_F(TouchTest, ReleaseDuringTheCelebrationKeepsTheButtonHeldUntilTheCelebrationGoes) {
  auto* b = at<pressable>(200, 200, 0);
  auto* other = at<pressable>(600, 200, 0);
  game.press_room(0, 200, 200);
  game.step();
  auto* bear = e.create<game_over>(0, 0, 0);
  game.release_room(0, 200, 200);
  game.step(3);
  EXPECT_EQ(b->actions, 0);
  EXPECT_TRUE(b->mouse_down);
  EXPECT_LT(b->image_xscale, b->start_x_scale);
  tap(0, 600, 200);
  EXPECT_EQ(other->actions, 0) << "still blocked while the bear is up";
  // Destroying the celebration resets the held button at once, with no step between. The withheld
  // release is dropped and not acted on later: the tap at the end brings the count to 1, not 2.
  e.destroy(bear);
  EXPECT_FALSE(b->mouse_down);
  EXPECT_EQ(b->state, 0);
  EXPECT_DOUBLE_EQ(b->image_xscale, b->start_x_scale);
  tap(0, 600, 200);
  EXPECT_EQ(other->actions, 1);
  tap(0, 200, 200);
  EXPECT_EQ(b->actions, 1);
}

TEST_F(TouchTest, DisabledPoolSwallowsPressesForGood) {
  auto* b = at<pressable>(200, 200, 0);
  pool->enable = false;
  game.press_room(0, 200, 200);
  game.step();
  // The press was used up in the frame it came in, so switching the pool on with the finger still
  // down does not deliver it.
  pool->enable = true;
  game.step();
  game.release_room(0, 200, 200);
  game.step();
  EXPECT_EQ(b->presses, 0);
  EXPECT_EQ(b->actions, 0);
}

TEST_F(TouchTest, BtnActsInTheEighthFrameAfterThePressAndFreezesTheOthers) {
  auto* b = at<squash>(200, 200, 0);
  auto* other = at<squash>(600, 200, 0);
  auto* exempt = at<answer>(800, 200, 0);
  game.press_room(0, 200, 200);
  game.step();
  // Between frames the number is that of the next frame, so the press was handled in the one
  // before.
  const std::uint64_t press_frame = e.frame_number() - 1;
  EXPECT_FALSE(other->mt_enable);
  EXPECT_TRUE(exempt->mt_enable);
  game.release_room(0, 200, 200);
  game.press_room(1, 200, 200);  // a second press during the squash does nothing
  game.step();
  game.release_room(1, 200, 200);
  // Together with the step above, 11 frames pass after the press, enough to cover the action at
  // press_frame + 8 and to show that no second one follows.
  game.step(10);
  ASSERT_EQ(b->acted.size(), 1u);
  EXPECT_EQ(b->acted[0], press_frame + 8);
  EXPECT_TRUE(other->mt_enable);
  EXPECT_DOUBLE_EQ(b->image_xscale, 1);
}

TEST_F(TouchTest, BtnRemovedMidSquashSwitchesEveryoneBackOn) {
  auto* b = at<squash>(200, 200, 0);
  auto* other = at<squash>(600, 200, 0);
  game.press_room(0, 200, 200);
  game.step();
  ASSERT_FALSE(other->mt_enable);
  // The frozen buttons must come back in the destroy itself, since the squash that would have
  // released them can no longer finish.
  e.destroy(b);
  EXPECT_TRUE(other->mt_enable);
}

TEST_F(TouchTest, DragFollowsTheFingerWithItsGrabOffsetUntilRelease) {
  auto* p = at<piece>(200, 200, 0);
  // The piece lies 10 left of and 10 below the finger. Moving the finger to 410, 290 therefore
  // puts it at 400, 300.
  game.press_room(0, 210, 190);
  game.step();
  game.move_room(0, 410, 290);
  game.step();
  EXPECT_NEAR(p->x, 400, 1e-9);
  EXPECT_NEAR(p->y, 300, 1e-9);
  game.release_room(0, 410, 290);
  game.step();
  game.move_room(0, 700, 500);
  game.step();
  EXPECT_EQ(p->drag, 0);
  EXPECT_NEAR(p->x, 400, 1e-9);
}

// The mix-colours game sounds its resting cans through this hook.
TEST_F(TouchTest, DragStartHookRunsOncePerGrab) {
  int grabs = 0;
  draggable_parent::set_drag_start_hook([&] { ++grabs; });
  auto* p = at<piece>(200, 200, 0);
  game.press_room(0, 200, 200);
  game.step();
  EXPECT_EQ(grabs, 1);
  game.move_room(0, 300, 250);
  game.step(5);
  EXPECT_EQ(grabs, 1) << "not again while dragging";
  game.release_room(0, 300, 250);
  game.step();
  // The piece now lies where it was dropped, so the tap aims at its present position.
  tap(1, p->x, p->y);
  EXPECT_EQ(grabs, 2);
  p->enabled = 0;
  tap(0, p->x, p->y);
  EXPECT_EQ(grabs, 2) << "a piece that cannot be picked up is not grabbed";
}

TEST_F(TouchTest, RestartButtonRestartsTheCurrentRoomOnItsAction) {
  int builds = 0;
  // Added after the room has started, so the first build is not counted.
  e.find_room("t")->on_create([&] { ++builds; });
  auto* r = at<btn_restart>(300, 300, 0);
  EXPECT_DOUBLE_EQ(r->image_xscale, 0.6);
  EXPECT_DOUBLE_EQ(r->image_yscale, 0.6);
  EXPECT_FALSE(r->btn_auto_align);
  game.press_room(0, 300, 300);
  game.step();
  game.release_room(0, 300, 300);
  // Covers the seven frames after the press; the action falls in the eighth, run by the single
  // step below.
  game.step(7);
  EXPECT_EQ(builds, 0) << "the action waits for the squash";
  EXPECT_TRUE(e.exists<btn_restart>());
  game.step();
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(e.room_name(), "t");
  EXPECT_FALSE(e.exists<btn_restart>()) << "the room was built afresh";
}

TEST_F(TouchTest, GlobalInstanceGetsOnePressAndTwoReleases) {
  auto* l = at<listener>(200, 200, 0);
  game.press_room(2, 200, 200);
  game.step();
  game.release_room(2, 200, 200);
  game.step();
  EXPECT_EQ(l->global_presses, 1);
  // One release reaches the global handler twice, so such a handler has to bear a repeat.
  EXPECT_EQ(l->global_releases, 2);
  EXPECT_EQ(l->overs, 1);
  EXPECT_EQ(l->mt_devId_r, 2);
}

TEST_F(TouchTest, InstanceWithoutImageIsNeverHit) {
  // Made without at(), so it has no image.
  auto* b = e.create<pressable>(200, 200, 0);
  tap(0, 200, 200);
  EXPECT_EQ(b->presses, 0);
}

TEST_F(TouchTest, PowerSavingComesBackAfter120SecondsWithoutTouch) {
  auto* ps = e.create<power_save>(0, 0, 100);
  game.step(60 * 100);
  tap(0, 10, 10);  // re-arms
  // 119 seconds after the tap is still too early, although 219 have passed since the start. The
  // next two seconds cross the limit.
  game.step(60 * 119);
  EXPECT_FALSE(game.has_debug_line("power_save_enable"));
  game.step(60 * 2);
  EXPECT_TRUE(game.has_debug_line("power_save_enable"));
  EXPECT_EQ(ps->alarm[0], -1);
}

class edge_btn : public btn {
  OBJECT(edge_btn, btn)
};

TEST(AlignUi, BtnAlignsAtRoomStartToTheNewRoomsFittedView) {
  test::TestGameOptions opt = test::bare_options();
  opt.display_w = 2000;
  opt.display_h = 1000;
  test::TestGame game{opt};
  plat::Engine& e = game.engine();
  e.define_room("first");
  e.define_room("next").place<edge_btn>(900, 100, 0);
  game.start("first");
  e.create<bg>(0, 0, 1000);  // persistent; fits the view at every room start
  // The room changes during the next step, which is also when the button is aligned.
  e.room_goto("next");
  game.step();
  // A 1024 x 575 room on a 2:1 display: the view is 1150 wide from x -63.
  ASSERT_DOUBLE_EQ(e.view().x, -63);
  // The view ends at -63 + 1150 = 1087, 63 beyond the room's 1024, so the button moves from 900 to
  // 963 and stays 124 from the edge.
  EXPECT_DOUBLE_EQ(e.first<edge_btn>()->x, 963);
}

TEST(AlignUi, ElementsKeepTheirDistanceToTheirEdge) {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  e.define_room("wide");
  game.start("wide");
  // The view reaches 100 beyond the room on both sides, from -100 to 1124, so each element moves
  // 100 outwards.
  e.view().x = -100;
  e.view().w = 1224;
  auto* right = e.create<plat::Instance>(900, 100, 0);
  auto* left = e.create<plat::Instance>(100, 100, 0);
  align_ui(*right, 0);
  align_ui(*left, 0);
  EXPECT_EQ(right->x, 1000);
  EXPECT_EQ(left->x, 0);
  // With 1 as the second argument the element stays where it is.
  align_ui(*right, 1);
  EXPECT_EQ(right->x, 1000);
  // In a persistent room nothing moves; another shift would have taken the left element to -100.
  e.set_room_persistent(*e.room(), true);
  align_ui(*left, 0);
  EXPECT_EQ(left->x, 0);
}

}  // namespace
