/*
 * Runs the hint controller frame by frame and checks when its pointing hand appears, where it
 * stands and when it leaves. The controller's alarm[0] is the wait: when it runs out, the rules of
 * the current room place a hand, and when that hand's gesture ends, the alarm is armed again. The
 * target point and the help flag are shared through the hint globals, which the tests write
 * directly. A press, a celebration and a room end break the cycle, each with its own effect on the
 * alarm. Waits are counted in frames, so the order of steps inside a test matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/services_globals.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/game_over/game_over.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/hints/hint_rules.h"
#include "shell/touch/mtPool.h"
#include "tests/support/test_game.h"

namespace {

constexpr int kSecond = 60;

// The controller from SetUp is kept in c. Several tests change rooms through the game itself and
// go on using c, so it has to outlive a room change.
struct HintTest : ::testing::Test {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  controller_hand_help* c = nullptr;
  HintGlobals& g = hint_globals();

  void SetUp() override {
    for (const char* r : {"room_g2", "room_g4", "room_menu_old", "room_drag", "room_other"}) e.define_room(r);
    start("room_g2");
  }
  void start(const std::string& room) {
    game.start(room);
    e.create<mtPool>(0, 0, 100);
    c = e.create<controller_hand_help>(0, 0, 100);
  }
  int hands() { return e.count<hand_help>(); }
  hand_help* hand() { return e.first<hand_help>(); }
  // Frames until a hand shows, at most `max`; -1 when none did.
  int frames_to_hand(int max) {
    // The step comes before the check, so the result counts the frames really run: an alarm of 3
    // gives 3. A hand that already stands would give 1, so callers start without one.
    for (int n = 1; n <= max; ++n) {
      game.step();
      if (hands() > 0) return n;
    }
    return -1;
  }
  void tap(double x, double y) {
    // Press and release each get a frame of their own, so a tap costs two frames, which tests that
    // count frames must subtract.
    game.press_room(0, x, y);
    game.step();
    game.release_room(0, x, y);
    game.step();
  }
};

TEST_F(HintTest, TheHandComesWhenTheDelayRunsOutAtTheRightAnswer) {
  g.good_x = 400;
  g.good_y = 250;
  // The delay is 600 frames and the search stops at 1200, so a hand that comes late shows up as a
  // wrong number and one that stays away as -1.
  c->alarm[0] = 10 * kSecond;
  EXPECT_EQ(frames_to_hand(20 * kSecond), 10 * kSecond);
  hand_help* h = hand();
  EXPECT_EQ(h->x, 400);
  EXPECT_EQ(h->y, 250);
  EXPECT_EQ(h->depth, -1044000);
  EXPECT_EQ(h->animation(), "action_0");
  EXPECT_FALSE(g.help);
  EXPECT_EQ(hands(), 1);  // placed once
}

TEST_F(HintTest, APressRemovesEveryHandAndTheReleaseBringsTheNextOne8sLater) {
  // An alarm of 1 fires in the next step and brings the first hand. The second is made by hand, so
  // the press has to clear more than one.
  c->alarm[0] = 1;
  game.step();
  c->create_hand(10, 10);
  ASSERT_EQ(hands(), 2);
  // A pending request and a running alarm are both set up, because the press must cancel both;
  // either one left over could bring a hand while the finger is down.
  g.help = true;
  c->alarm[0] = 30;
  game.press_room(0, 700, 500);
  game.step();
  EXPECT_EQ(hands(), 0);
  EXPECT_FALSE(g.help);
  EXPECT_EQ(c->alarm[0], -1);
  // Held down, nothing comes however long it lasts.
  game.step(20 * kSecond);
  EXPECT_EQ(hands(), 0);
  game.release_room(0, 700, 500);
  EXPECT_EQ(frames_to_hand(20 * kSecond), 8 * kSecond);
}

// The creating step already counts as the hand's first frame: 1 + 58 leaves it alive at frame 59,
// and one more step ends the 60-frame gesture. The alarm then reads a full 360 and the next hand
// comes exactly that many frames later.
TEST_F(HintTest, TheGesturesEndRemovesTheHandAndRearmsAfter6s) {
  c->alarm[0] = 1;
  game.step();
  ASSERT_EQ(hands(), 1);
  hand_help* h = hand();
  const int tap = 60;  // frames of the shipped "action_0"
  game.step(tap - 2);
  EXPECT_TRUE(h->alive());
  game.step(1);
  EXPECT_EQ(hands(), 0);
  EXPECT_EQ(c->alarm[0], 6 * kSecond);
  EXPECT_EQ(frames_to_hand(20 * kSecond), 6 * kSecond);
}

// The celebration removes a hand that stands, cancels a running wait and drops a direct request
// through g.help. Once it is destroyed, a newly armed alarm works as before.
TEST_F(HintTest, NoHintWhileTheCelebrationStands) {
  c->alarm[0] = 1;
  game.step();
  ASSERT_EQ(hands(), 1);
  auto* cheer = e.create<game_over>(0, 0, 0);
  c->alarm[0] = 5;
  game.step();
  EXPECT_EQ(hands(), 0);
  EXPECT_EQ(c->alarm[0], -1);
  g.help = true;
  game.step(10);
  EXPECT_EQ(hands(), 0);
  EXPECT_FALSE(g.help);
  e.destroy(cheer);
  c->alarm[0] = 3;
  EXPECT_EQ(frames_to_hand(10), 3);
}

TEST_F(HintTest, RightColourHandIsMirroredAndUpsideDownLowOnTheScreen) {
  struct Case {
    double good_y;
    double xscale, yscale;
  };
  // The vertical flip starts above 300: 300 itself still stands upright and 320 is turned. The
  // hand is placed 10 above the answer, so 320 gives 310.
  const Case cases[] = {{320, -1, -1}, {280, -1, 1}, {300, -1, 1}};
  game.start("room_g4");
  for (const Case& k : cases) {
    // The hand of the case before is removed first, otherwise hand() could return the old one and
    // the count of one would fail.
    e.destroy_all<hand_help>();
    g.good_x = 500;
    g.good_y = k.good_y;
    c->alarm[0] = 1;
    game.step();
    ASSERT_EQ(hands(), 1) << k.good_y;
    EXPECT_EQ(hand()->x, 500);
    EXPECT_EQ(hand()->y, k.good_y - 10);
    EXPECT_EQ(hand()->image_xscale, k.xscale) << k.good_y;
    EXPECT_EQ(hand()->image_yscale, k.yscale) << k.good_y;
  }
}

TEST_F(HintTest, InTheMainMenuTouchesLeaveTheHandAndItTapsAgain1sAfterEachTap) {
  // Where the menu's hand goes is the menu's; a fixed point stands in for it here.
  hint_row("room_menu_old").place = [](controller_hand_help& ctl) { ctl.create_hand(300, 300); };
  // The controller knows the main menu by this name, so it has to be set before the hand is tried
  // there; it is what makes touches leave the hand alone.
  services_globals().main_menu_room = "room_menu_old";
  game.start("room_menu_old");
  c->alarm[0] = 1;
  game.step();
  ASSERT_EQ(hands(), 1);
  hand_help* h = hand();
  EXPECT_EQ(h->animation(), "action_1");
  tap(300, 300);
  EXPECT_TRUE(h->alive());
  EXPECT_EQ(c->alarm[0], -1);
  // The creating step and the two frames of the tap are already spent, so 57 more complete the 60
  // frames of the gesture.
  game.step(60 - 3);
  EXPECT_EQ(hands(), 0);
  EXPECT_EQ(c->alarm[0], 1 * kSecond);
  EXPECT_EQ(frames_to_hand(10 * kSecond), 1 * kSecond);
}

TEST_F(HintTest, ARoomEndCancelsTheWait) {
  // About 25 frames of the wait are left at the room change, so 60 frames without a hand show that
  // it was cancelled and not just delayed. Going to the same room counts as a room end too.
  c->alarm[0] = 30;
  game.step(5);
  e.room_goto("room_g2");
  game.step();
  EXPECT_EQ(c->alarm[0], -1);
  EXPECT_EQ(frames_to_hand(60), -1);
  // A room without a row gets no hand when the wait runs out.
  game.start("room_other");
  c->alarm[0] = 2;
  game.step(3);
  EXPECT_EQ(hands(), 0);
  EXPECT_FALSE(g.help);
}

TEST_F(HintTest, ADragMovesAtItsSpeedLetsGoAndPlaysItsWayOut) {
  // The shape of the drag rows of the games: take hold, drag 150 to the right at 15, let go.
  HintRoomRules& row = hint_row("room_drag");
  row.place = [](controller_hand_help& ctl) { ctl.create_hand(100, 200); };
  row.create = [](hand_help& h) { h.play("action_2_0", 0.5); };
  // The end of the first animation starts the drag: from x 100 to 250 at 15 a frame, which takes
  // ten frames. Arriving triggers move_end, and let_go plays the closing animation.
  row.animation_end = [](hand_help& h) {
    h.play("action_2_1");
    h.move_to(h.x + 150, h.y, 15);
  };
  row.move_end = [](hand_help& h) { h.let_go(); };
  game.start("room_drag");
  c->alarm[0] = 1;
  game.step();
  hand_help* h = hand();
  ASSERT_NE(h, nullptr);
  // "action_2_0", 30 frames at half speed; the hand's first frame counts.
  game.step(58);
  EXPECT_EQ(h->animation(), "action_2_0");
  game.step();
  EXPECT_EQ(h->animation(), "action_2_1");
  EXPECT_TRUE(h->moving());
  game.step();
  EXPECT_DOUBLE_EQ(h->x, 115);
  // One step has brought the hand to 115; nine more add 135 and land it exactly on 250, where it
  // lets go in the same frame.
  game.step(9);
  EXPECT_DOUBLE_EQ(h->x, 250);
  EXPECT_EQ(h->animation(), "action_2_2");
  EXPECT_TRUE(h->back);
  // The way out also lasts 60 frames counting the one of the arrival, so the hand lives through 58
  // more steps and goes in the next, which arms the usual wait.
  game.step(58);
  EXPECT_TRUE(h->alive());
  game.step();
  EXPECT_EQ(hands(), 0);
  EXPECT_EQ(c->alarm[0], 6 * kSecond);
}

}  // namespace
