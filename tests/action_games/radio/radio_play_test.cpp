// Playing the radio in room_g12: dragging the wheel, the swipes, success and the arrow,
// the tap that ends a task, the praise's hold on the fade, the reports of a visit, the
// hint and the way out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "services/ads/Mediation.h"
#include "shell/game_over/game_over.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/view/fade.h"
#include "shell/view/setup_view.h"
#include "tests/action_games/radio/radio_fixture.h"
#include "tests/services/analytics/analytics_fixture.h"

namespace {

using radiot::RadioTest;
using radiot::Visit;

// Plays whole radio tasks with presses and moves in room coordinates and checks the wheel, the
// needle, the equalizer, the fade and the reports. Tuning to the asked station leads to success,
// which locks the drag strip and unlocks the equalizer; a tap there then ends the task and
// color_num goes on. The fixture's gestures share one pointer height and step a frame after each
// input, so the order press, drag, lift is also the order the game sees.
constexpr double kStripX = 900;  // inside the drag strip, clear of the back button

// fy outlives a lift, so the next press starts where the last drag ended, and drags in one test
// add up.
struct RadioDrag : RadioTest {
  double fy = 300;
  void press() {
    game.press_room(0, kStripX, fy);
    game.step();
  }
  // dy is the movement of a single frame, which is what the limit on the needle's speed applies
  // to.
  void drag_by(double dy) {
    fy += dy;
    game.move_room(0, kStripX, fy);
    game.step();
  }
  void lift() {
    game.release_room(0, kStripX, fy);
    game.step();
  }
  // The needle where it can move both ways.
  void needle_mid() {
    // At an end of its range the needle and the wheel ignore a drag that pushes outward, so tests
    // that count or measure drags start from the middle.
    needle().x = (needle().xmin + needle().xmax) / 2;
  }
};

TEST_F(RadioDrag, AFastMoveTurnsTheWheelFullyButTheNeedleAtMostFivePx) {
  enter();
  needle_mid();
  press();
  ASSERT_TRUE(strip().md);
  radio_wheel& w = *game.find<radio_wheel>();
  // A third of the movement reaches both, with opposite signs, and only the needle is capped. A dy
  // of -30 gives the wheel -10 and the needle 5 instead of 10; -6 stays under the cap and gives -2
  // and 2.
  struct Case {
    double dy;
    double needle, wheel;
  } cases[] = {{-30, 5, -10}, {-6, 2, -2}, {24, -5, 8}, {-1.5, 0.5, -0.5}};  // up is a negative dy
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dy);
    // Put back for each case, well away from the wrap points, so that a jump of a whole turn
    // cannot get into the measured difference.
    w.wheel_pos = w.window_top() - 100;
    const double x0 = needle().x, p0 = w.wheel_pos;
    drag_by(c.dy);
    EXPECT_NEAR(needle().x - x0, c.needle, 1e-9);
    EXPECT_NEAR(w.wheel_pos - p0, c.wheel, 1e-9);
  }
  // At either end the needle and the wheel stand still.
  for (double end : {needle().xmin, needle().xmax}) {
    needle().x = end;
    const double p0 = w.wheel_pos;
    // Dragging down moves the needle toward xmin and dragging up toward xmax, so each end is
    // pushed outward.
    drag_by(end == needle().xmin ? 30 : -30);
    EXPECT_EQ(needle().x, end);
    EXPECT_EQ(w.wheel_pos, p0);
  }
  lift();
  EXPECT_FALSE(strip().md);
}

TEST_F(RadioDrag, TheStripJumpsAWholeTurnAtEitherEnd) {
  enter();
  radio_wheel& w = *game.find<radio_wheel>();
  const double strip_h = e.gfx().image_height(ctl().spr_radio_wheel);
  // The lowest position the strip may take. One step below it lands exactly on the highest,
  // window_top, and one step above that comes back here.
  w.wheel_pos = w.window_bottom() - strip_h;
  w.scroll(-1);
  EXPECT_EQ(w.wheel_pos, w.window_top());
  w.scroll(1);
  EXPECT_EQ(w.wheel_pos, w.window_bottom() - strip_h);
}

TEST_F(RadioDrag, ThreeSwipesAreReportedATaskOnePerPressAndTheClockFreezesAtTheThird) {
  enter();
  radio& r = ctl();
  needle_mid();
  // Two drags within one press still count as one swipe, so two presses give 2, not 4.
  for (int p = 0; p < 2; ++p) {
    press();
    drag_by(-9);
    drag_by(-9);
    lift();
  }
  EXPECT_EQ(strip().swipe_count, 2);
  press();
  drag_by(1);  // no swipe: 1 px
  EXPECT_EQ(strip().swipe_count, 2);
  drag_by(9);
  EXPECT_EQ(strip().swipe_count, 3);
  // The alarm that drives the swipe clock is off from the third swipe on, and the next task must
  // not set it going again.
  EXPECT_EQ(r.alarm[6], -1);
  lift();
  const double frozen = r.swipe_timing;
  press();
  drag_by(9);
  lift();
  EXPECT_EQ(strip().swipe_count, 3);
  // Lays out the next task by hand, which starts the swipe count over while the clock keeps its
  // frozen value.
  r.user_event(0);
  EXPECT_EQ(strip().swipe_count, 0);
  needle_mid();
  press();
  drag_by(-9);
  lift();
  EXPECT_EQ(strip().swipe_count, 1);
  game.step(200);
  EXPECT_EQ(r.swipe_timing, frozen) << "frozen for the rest of the visit";
  std::vector<std::string> swipes;
  for (const test::Event& ev : test::events_of(game, "radio"))
    if (ev.json && ev.json->find("_swipe_switch") != std::string::npos) swipes.push_back(*ev.json);
  ASSERT_EQ(swipes.size(), 4u) << "three in the first task, one in the next";
  // The first 17 characters reach just past the key's closing quote, so the time that follows is
  // left out of the comparison.
  EXPECT_EQ(swipes[0].substr(0, 17), "{\"1_swipe_switch\"");
  EXPECT_EQ(swipes[2].substr(0, 17), "{\"3_swipe_switch\"");
  EXPECT_EQ(swipes[3].substr(0, 17), "{\"1_swipe_switch\"");
}

TEST_F(RadioDrag, SuccessBuildsTheArrowAndOneTapOnTheEqualizerEndsTheTask) {
  enter();
  radio& r = ctl();
  // Before success a tap on the equalizer does nothing.
  game.press_room(0, eq().x, eq().y);
  game.step();
  game.release_room(0, eq().x, eq().y);
  game.step();
  EXPECT_FALSE(eq().pressed);
  solve();
  EXPECT_TRUE(strip().lock);
  EXPECT_EQ(e.first<controller_hand_help>()->target, eq().id());
  EXPECT_EQ(r.color_count, 1);
  game.step(60);
  // Squares and bottom square for each column, row 0 unused because columns count from 1. Columns
  // 5 to 8 form the shaft, and 9 to 11 narrow from 6 to 4 to 2 squares into a head pointing right.
  const int want[16][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 2}, {2, 2}, {2, 2},
                           {2, 2}, {6, 0}, {4, 1}, {2, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
  for (int ind = 1; ind <= 15; ++ind) {
    SCOPED_TRACE(ind);
    EXPECT_EQ(eq().column(ind)->squares, want[ind][0]);
    EXPECT_EQ(eq().column(ind)->bottom, want[ind][1]);
  }
  // A press on the locked strip only reports.
  press();
  EXPECT_FALSE(strip().md);
  lift();
  game.press_room(0, eq().x, eq().y);
  game.step();
  game.release_room(0, eq().x, eq().y);
  game.step();
  EXPECT_TRUE(eq().pressed);
  EXPECT_TRUE(e.exists<game_over>() || e.exists<fade>());
  // A second tap while the task is already ending; it must not send another tap_next, which the
  // count at the end checks.
  game.press_room(0, eq().x, eq().y);
  game.step();
  game.release_room(0, eq().x, eq().y);
  ASSERT_TRUE(game.step_until([&] { return r.color_num == 2; }, 900));
  EXPECT_FALSE(eq().pressed);
  EXPECT_TRUE(eq().lock);
  int taps = 0;
  for (const test::Event& ev : test::events_of(game, "radio"))
    taps += ev.json && *ev.json == "{\"color_1\":\"tap_next\"}";
  EXPECT_EQ(taps, 1);
}

TEST_F(RadioDrag, ThePraiseHoldsTheFadeAtBlackForItsLengthOnlyWithTheVoiceOn) {
  for (double voice : {1.0, 0.0}) {
    SCOPED_TRACE(voice);
    enter({"en", voice});
    radio& r = ctl();
    // Past the opening voices and the colour's name, so that the praise may play.
    ASSERT_TRUE(game.step_until([&] { return r.allow_play_sound; }, 900));
    game.step(radio::kNameDelay + 1);
    ASSERT_TRUE(game.step_until([&] { return !game_audio().is_playing(r.color_sound); }, 300));
    game.step(2);
    shell_globals().game_over_show = false;
    Mediation* m = e.first<Mediation>();
    ASSERT_TRUE(m);
    // Cleared so that the block seen after solve can come only from the praise.
    m->block_inter_due_to_voice = false;
    solve();
    if (voice == 1) {
      EXPECT_TRUE(m->block_inter_due_to_voice);
      EXPECT_GT(m->alarm[2], 0);
      const int hold = m->alarm[2];
      EXPECT_EQ(hold, hold_frames(shell_globals().last_sound)) << "exactly the praise's length";
      game.press_room(0, eq().x, eq().y);
      game.step();
      game.release_room(0, eq().x, eq().y);
      game.step(20);
      // Black for as long as the praise holds the interstitials.
      ASSERT_TRUE(e.exists<fade>());
      // Checks the fade in each frame of the hold, since a fade that began to clear early would be
      // missed by looking only at the end.
      while (m->block_inter_due_to_voice) {
        ASSERT_DOUBLE_EQ(e.first<fade>()->alpha, 1.0);
        game.step();
      }
      ASSERT_TRUE(game.step_until([&] { return !e.exists<fade>(); }, 60));
    } else {
      EXPECT_FALSE(m->block_inter_due_to_voice);
    }
  }
}

TEST_F(RadioDrag, AScriptedVisitReportsExactlyTheTable) {
  enter();
  radio& r = ctl();
  const auto num = [](double v) { return "\"" + std::to_string(static_cast<long long>(v)) + "\""; };
  // The expected list grows along with the play, because distances and times are known only at the
  // moment of each report.
  std::vector<std::string> want{"{\"color_1\":{\"enter\":" + num(r.distance_to_target_color) + "}}"};
  // The first task tuned through a neighbour of the asked station, after 3 s there.
  std::vector<colorwave*> s = stations();
  colorwave* a = asked();
  size_t k = 0;
  while (s[k] != a) ++k;
  colorwave* other = s[k == 0 ? 1 : k - 1];
  // If the needle already rests on the neighbour, moving to its middle changes no station and
  // sends nothing. Otherwise the report is added before the move, while current_wave_time still
  // has the value it will carry.
  const bool first_is_other = e.find(needle().target) == other;
  if (!first_is_other) want.push_back("{\"color_1\":{\"" + other->sound_name + "\":" + num(needle().current_wave_time) + "}}");
  needle_at(other->x + other->width / 2);
  game.step(indicator::kWaveTimer);
  want.push_back("{\"color_1\":{\"" + a->sound_name + "\":\"3\"}}");
  needle_at(a->x + a->width / 2);
  ASSERT_TRUE(game.step_until([&] { return !eq().lock; }, radio::kSuccessDelay + 2));
  want.push_back("{\"color_1\":{\"finish\":{" + num(r.distance_to_target_color) + ":" + num(r.playtime) + "}}}");
  want.push_back("{\"loop\":\"1\"}");
  want.push_back("{\"loop\":\"0\"}");
  // The strip is locked after success, so this press turns nothing and only sends tap_switch.
  press();
  lift();
  want.push_back("{\"color_1\":{\"success\":\"tap_switch\"}}");
  game.press_room(0, eq().x, eq().y);
  game.step();
  game.release_room(0, eq().x, eq().y);
  want.push_back("{\"color_1\":\"tap_next\"}");
  ASSERT_TRUE(game.step_until([&] { return r.color_num == 2; }, 900));
  want.push_back("{\"color_2\":{\"enter\":" + num(r.distance_to_target_color) + "}}");
  game.step();
  // The new layout's station under the needle is a change, and is reported.
  const colorwave* now = e.find_as<colorwave>(needle().target);
  ASSERT_TRUE(now);
  want.push_back("{\"color_2\":{\"" + now->sound_name + "\":" + num(needle().current_wave_time) + "}}");
  std::vector<std::string> got;
  for (const test::Event& ev : test::events_of(game, "radio"))
    if (ev.json) got.push_back(*ev.json);
  // The whole lists are compared, so a report that is extra, missing or out of order fails.
  EXPECT_EQ(got, want);
}

TEST_F(RadioDrag, TheHintDragsAlongTheWheelTowardTheAskedStation) {
  enter();
  radio& r = ctl();
  (void)r;
  controller_hand_help& c = *e.first<controller_hand_help>();
  ASSERT_TRUE(game.step_until([&] { return e.exists<hand_help>(); }, radio::kHintDelay + 3));
  hand_help& h = *game.find<hand_help>();
  const radio_wheel& w = *game.find<radio_wheel>();
  EXPECT_DOUBLE_EQ(h.x, w.x + e.gfx().image_width(w.sprite_index) / 2.0);
  EXPECT_DOUBLE_EQ(h.y, w.y + e.gfx().image_height(w.sprite_index) / 2.0);
  EXPECT_LT(h.image_xscale, 0);
  EXPECT_EQ(h.target, c.target);
  EXPECT_EQ(h.animation(), "action_2_0");
  const double y0 = h.y;
  ASSERT_TRUE(game.step_until([&] { return h.moving(); }, 600));
  EXPECT_EQ(h.animation(), "action_2_1");
  ASSERT_TRUE(game.step_until([&] { return !h.moving(); }, 60));
  // A needle left of the station has to go right, which takes an upward drag, so the hand ends 150
  // px higher; otherwise it ends 150 px lower.
  const bool up = needle().x < e.find(c.target)->x;
  EXPECT_NEAR(h.y, y0 + (up ? -150 : 150), 1e-6);
}

TEST_F(RadioDrag, TheBackButtonStopsTheStationsRestartAndLeaves) {
  enter({"en", 1});
  radio& r = ctl();
  const ViewGlobals& v = view_globals();
  // The button is found from the view's top right corner, 56 px in from both edges, so the press
  // follows the view's size and position.
  game.press_room(0, v.view_x + v.view_width - 56, v.view_y + 56);
  game.step();
  game.release_room(0, v.view_x + v.view_width - 56, v.view_y + 56);
  game.step(2);
  EXPECT_TRUE(r.exiting);
  ASSERT_TRUE(game.step_until([&] { return e.room_name() != "room_g12"; }, 900));
  EXPECT_EQ(e.room_name(), services_globals().main_menu_room);
}

}  // namespace
