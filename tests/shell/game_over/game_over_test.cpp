// The game-over cycle: celebration, fade, direct restart, the round counter and the gate.
#include <gtest/gtest.h>

#include "platform/runtime/engine.h"
#include "shell/services_globals.h"
#include "shell/game_over/create_game_over.h"
#include "shell/view/fade.h"
#include "shell/game_over/game_over.h"
#include "shell/globals.h"
#include "shell/dialogs/no_internet.h"
#include "shell/touch/button_parent.h"
#include "tests/shell/game_over/cycle_fixture.h"

namespace {

using cycle::CycleTest;
using cycle::kGameRoom;

// A button of the game under test.
class game_button : public button_parent {
  // The button counts only user event 15, so a press whose release is ignored leaves actions at
  // zero and a completed tap adds one.
  OBJECT(game_button, button_parent)

 public:
  int actions = 0;
  void on_user_event(int n) override { actions += n == 15; }
};

// The bear is looked up anew on each call, so null means that the celebration has left and no test
// holds a pointer to a destroyed instance across frames.
struct GameOverTest : CycleTest {
  game_over* bear() { return game.find<game_over>(); }
  bool until_animation(const std::string& name) {
    // Up to 600 frames are stepped. The null check comes first, because the bear may already be
    // gone, or not there yet, when the condition is tested.
    return game.step_until([&] { return bear() && bear()->animation() == name; }, 600);
  }
  // Taps the waiting bear and lets it clap and leave.
  void finish_celebration() {
    // A failed ASSERT in a helper leaves only the helper, and the calling test goes on. The bear
    // may then still stand, so the checks after a call can fail as a consequence.
    ASSERT_TRUE(until_animation("idle"));
    tap_anywhere();
    ASSERT_TRUE(game.step_until([&] { return bear() == nullptr; }, 600));
  }
};

// A round end either restarts the room directly or brings the bear first, in turn, and
// game_over_show carries that turn from one end to the next. Six rounds give three of each, and
// the flag is false again after the sixth, as it is after a celebration.
TEST_F(GameOverTest, CelebrationComesAtEverySecondRoundEndAndEachRoundRestarts) {
  std::vector<bool> celebrated;
  for (int round = 1; round <= 6; ++round) {
    create_game_over();
    game.step();
    celebrated.push_back(bear() != nullptr);
    if (bear()) {
      // While the bear of round 2 stands, only the restart of round 1 is recorded; the second
      // entry comes once the bear has gone.
      EXPECT_EQ(restarts.size(), static_cast<size_t>(round - 1)) << "the bear waits for a tap first";
      finish_celebration();
    }
    EXPECT_EQ(restarts.size(), static_cast<size_t>(round));
  }
  EXPECT_EQ(celebrated, (std::vector<bool>{false, true, false, true, false, true}));
  EXPECT_TRUE(std::all_of(restarts.begin(), restarts.end(), [](const std::string& r) { return r == kGameRoom; }));
  EXPECT_FALSE(shell_globals().game_over_show);
}

// The tap that ends the celebration lands on a game button; the round restarts
// through the game's routine, so nothing else would ever let that button go.
TEST_F(GameOverTest, TapThatEndsTheCelebrationOnAButtonLeavesEveryButtonFreeForTheNextRound) {
  // One game button takes the tap that ends the celebration and the other stays untouched, so the
  // test sees both the pressed button and the ones that were merely blocked.
  const int img = g.add_image("square", 100, 100, 1, 50, 50);
  auto make = [&](double x, double y) {
    return e.create<game_button>(x, y, 0, [&](game_button& b) { b.sprite_index = img; });
  };
  game_button* tapped = make(150, 480);
  game_button* other = make(870, 480);
  // With the flag set, the very next round end celebrates, without playing an ordinary round
  // first.
  shell_globals().game_over_show = true;
  create_game_over();
  ASSERT_TRUE(until_animation("idle"));

  tap_room(tapped->x, tapped->y);
  // The tap does two things at once: the bear starts its clap, and the button under the finger is
  // left pressed with no action counted. The back arrow is blocked during this time.
  ASSERT_EQ(bear()->animation(), "action_2");
  EXPECT_TRUE(tapped->mouse_down) << "the press reached the button";
  EXPECT_EQ(tapped->actions, 0) << "its release is ignored while the bear is up";
  EXPECT_TRUE(back->block_pressed);
  ASSERT_TRUE(game.step_until([&] { return bear() == nullptr; }, 600));
  ASSERT_EQ(restarts.size(), 1u);
  ASSERT_EQ(e.room_name(), kGameRoom);

  // The button must be back at rest in full: not held, state 0 and both scales at the starting
  // value. Both axes are compared with start_x_scale.
  EXPECT_FALSE(tapped->mouse_down);
  EXPECT_EQ(tapped->state, 0);
  EXPECT_DOUBLE_EQ(tapped->image_xscale, tapped->start_x_scale);
  EXPECT_DOUBLE_EQ(tapped->image_yscale, tapped->start_x_scale);
  EXPECT_FALSE(other->block_pressed);
  EXPECT_FALSE(back->block_pressed);

  // The untouched button is tapped first, then the one that had been held, each counting exactly
  // one action. The back arrow comes last, because its tap ends the game.
  tap_room(other->x, other->y);
  EXPECT_EQ(other->actions, 1) << "the next round's buttons take taps at once";
  tap_room(tapped->x, tapped->y);
  EXPECT_EQ(tapped->actions, 1);
  tap_room(back->x, back->y);
  game.step();
  EXPECT_EQ(win_ends(), 1) << "the back arrow takes taps again";
}

// Further round ends, with or without a fade, are dropped while the bear stands: one bear, no fade
// and no restart. Otherwise one celebration could lead to several restarts.
TEST_F(GameOverTest, SecondRoundEndDuringTheCelebrationIsIgnored) {
  shell_globals().game_over_show = true;
  create_game_over();
  create_game_over(true);
  create_game_over();
  EXPECT_EQ(e.count<game_over>(), 1);
  EXPECT_FALSE(e.exists<fade>());
  EXPECT_TRUE(restarts.empty());
}

// Taps are tried in all three phases. Only the one in "idle" moves the bear on, and the second tap
// in "action_2" must not start the clap over or add a restart, hence exactly one at the end.
TEST_F(GameOverTest, OnlyATapWhileTheBearIdlesEndsTheCelebration) {
  shell_globals().game_over_show = true;
  create_game_over();
  ASSERT_TRUE(until_animation("action_1"));
  tap_anywhere();
  EXPECT_EQ(bear()->animation(), "action_1") << "a tap during the cheer does nothing";
  ASSERT_TRUE(until_animation("idle"));
  game.step(30);
  EXPECT_EQ(bear()->animation(), "idle") << "it waits as long as it takes";
  tap_anywhere();
  EXPECT_EQ(bear()->animation(), "action_2");
  tap_anywhere();
  EXPECT_EQ(bear()->animation(), "action_2") << "a tap during the clap starts nothing again";
  EXPECT_TRUE(restarts.empty());
  ASSERT_TRUE(game.step_until([&] { return bear() == nullptr; }, 600));
  EXPECT_EQ(restarts.size(), 1u);
  EXPECT_FALSE(shell_globals().game_over_show);
}

TEST_F(GameOverTest, BearStaysInTheMiddleOfAMovingView) {
  shell_globals().game_over_show = true;
  create_game_over();
  game.step();
  // The view moves after the bear was placed, so the match below holds only if the bear takes its
  // position again in a later step.
  e.view().x += 300;
  e.view().y -= 40;
  game.step();
  EXPECT_DOUBLE_EQ(bear()->x, e.view().x + e.view().w / 2);
  EXPECT_DOUBLE_EQ(bear()->y, e.view().y + e.view().h / 2);
}

// A banner is hidden only if ads are on and the room is one of those that hide it; room_g2 appears
// with ad 1 and ad 0 to separate the two conditions. banner_was_hidden remembers the choice for
// the end of the celebration.
TEST_F(GameOverTest, BannerIsHiddenAndShownAgainOnlyWithAdsOnInItsRooms) {
  plat::AdSdk& sdk = e.global<plat::AdSdk>();
  sdk.start("0123abcd", 0, "abcdefghijklmnop", "abcdefghijklmnop", "");
  struct Case {
    const char* room;
    double ad;
    bool hides;
  } cases[] = {{"room_g2", 1, true}, {"room_g14", 1, true}, {"room_g1", 1, false}, {"room_g5", 1, false},
               {"room_g12", 1, false}, {"room_g2", 0, false}, {"room_g9", 1, true}};  // the race leaves: last
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room + std::string(" ad ") + std::to_string(c.ad));
    enter(c.room);
    // The banner is shown before each case, so a hidden one can only come from this round end and
    // not from the case before.
    sdk.show_banner();
    services_globals().ad = c.ad;
    shell_globals().game_over_show = true;
    create_game_over();
    EXPECT_EQ(sdk.banner_visible(), !c.hides);
    EXPECT_EQ(bear()->banner_was_hidden, c.hides);
    finish_celebration();
    // This holds for both kinds of case: a hidden banner has been brought back, and one that was
    // left alone is still there.
    EXPECT_TRUE(sdk.banner_visible());
  }
}

TEST_F(GameOverTest, FadeWhenAskedDirectRestartOtherwise) {
  create_game_over(false);
  EXPECT_EQ(restarts.size(), 1u) << "at once";
  EXPECT_FALSE(e.exists<fade>());

  // The direct restart above counts as a round end and hands the turn to the bear. Clearing the
  // flag keeps the next end an ordinary one, so that the fade is what comes.
  shell_globals().game_over_show = false;
  create_game_over(true);
  fade* f = game.find<fade>();
  ASSERT_NE(f, nullptr);
  // The fade takes ten frames to black, restarts in the eleventh and needs ten more to clear, so
  // it is gone after 21 frames with a single restart of its own.
  game.step(10);
  EXPECT_NEAR(f->alpha, 1, 1e-5) << "black after ten frames";
  EXPECT_EQ(restarts.size(), 1u);
  game.step();
  EXPECT_EQ(restarts.size(), 2u) << "the round restarts under full black";
  EXPECT_TRUE(f->fade_out);
  game.step(9);
  EXPECT_TRUE(e.exists<fade>());
  game.step();
  EXPECT_FALSE(e.exists<fade>());
  EXPECT_EQ(restarts.size(), 2u);
}

// The hook says "blocked" in both rooms, yet room_g13 restarts within the 60 frames and only
// room_g12 waits.
TEST_F(GameOverTest, RadioFadeWaitsAtFullBlackWhileThePraiseHoldsAds) {
  bool held = true;
  // The hook reads the local by reference, so setting held to false later changes its answer
  // without installing it again.
  cycle_hooks().inter_blocked_by_voice = [&] { return held; };
  for (const char* room : {"room_g13", "room_g12"}) {
    enter(room);
    restarts.clear();
    shell_globals().game_over_show = false;
    create_game_over(true);
    // An unhindered fade is over after 21 frames, so 60 are plenty to show that the one in
    // room_g12 really waits.
    game.step(60);
    if (std::string(room) == "room_g12") {
      EXPECT_TRUE(restarts.empty()) << "held in the radio";
      EXPECT_NEAR(game.find<fade>()->alpha, 1, 1e-5);
      held = false;
      game.step(2);
    }
    EXPECT_EQ(restarts, std::vector<std::string>{room});
    game.step(20);
    EXPECT_FALSE(e.exists<fade>());
  }
}

// The counter starts at 0 and rises with each restart. Ends one to four do not ask, five and six
// do, and a refusal leaves the counter at 6, so the seventh end asks again.
TEST_F(GameOverTest, CounterAsksTheGateFromTheFifthRoundEndOn) {
  shell_globals().inter_game_ctn = 0;
  for (int round = 1; round <= 6; ++round) game_over_restart(kGameRoom);
  ASSERT_EQ(asked.size(), 2u) << "rounds five and six";
  EXPECT_EQ(asked[0], std::make_tuple(1, std::string(kGameRoom), true));
  EXPECT_EQ(restarts.size(), 6u) << "a no restarts at once";
  EXPECT_EQ(shell_globals().inter_game_ctn, 6);

  // When the gate agrees, the counter goes back to 0 and no restart is made here, so the count
  // stays at 6.
  gate_answer = true;
  game_over_restart(kGameRoom);
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_EQ(restarts.size(), 6u) << "the transition restarts after the ad";
  EXPECT_EQ(shell_globals().inter_game_ctn, 0);
  EXPECT_TRUE(shell_globals().game_over_show);

  // From 0 the counter reaches only 4 here, one short of the next question, so asked stays at
  // three entries even though the gate would be consulted at five.
  gate_answer = false;
  for (int round = 1; round <= 4; ++round) game_over_restart(kGameRoom);
  EXPECT_EQ(asked.size(), 3u) << "four more before the next ask";
}

// The row's routine is told whether the restart was forced: a round end passes false, an explicit
// true is handed on, and false is the default. A room without a row makes restart_game return
// false, even when forced.
TEST_F(GameOverTest, RestartRowReadsWhetherTheRestartIsForced) {
  std::vector<bool> forced;
  register_restart_row(kGameRoom, [&](bool force) { forced.push_back(force); });
  shell_globals().inter_game_ctn = 0;
  game_over_restart(kGameRoom);
  restart_game(kGameRoom, true);
  restart_game(kGameRoom);
  EXPECT_EQ(forced, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(restart_game("room_without_a_row", true));
}

// The race takes neither the counter nor the gate. The counter is set to 7, high enough for an
// ordinary round end to ask, so an empty asked shows that this path was not taken.
TEST_F(GameOverTest, RaceRoundEndLeavesThroughTheBackButtonWithoutCountingOrRestarting) {
  enter("room_g9");
  ShellGlobals& s = shell_globals();
  s.inter_game_ctn = 7;
  s.game_over_show = false;
  create_game_over();
  EXPECT_TRUE(s.game_over_show);
  EXPECT_EQ(s.inter_game_ctn, 7);
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(restarts.empty());
  game.step(2);
  EXPECT_EQ(win_ends(), 1);
}

// The bear instance is created at once but has no animation while the notice is still there. It
// already counts as the celebration, so the second round end is dropped, and one frame later the
// notice is gone and the cheer starts.
TEST_F(GameOverTest, DueCelebrationClosesTheNoticeAndComesInTheNextFrame) {
  e.create<no_internet>(512, 287, -1000);
  game.step();
  shell_globals().game_over_show = true;
  create_game_over();
  EXPECT_TRUE(e.exists<no_internet>());
  EXPECT_EQ(bear()->animation(), "") << "not yet";
  create_game_over();
  EXPECT_EQ(e.count<game_over>(), 1);
  game.step();
  EXPECT_FALSE(e.exists<no_internet>());
  EXPECT_EQ(bear()->animation(), "action_1");
  finish_celebration();
  EXPECT_EQ(restarts.size(), 1u) << "the round end was not lost";
}

}  // namespace
