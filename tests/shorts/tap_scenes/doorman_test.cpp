// Scene 0: the doorman's queue, its score and its hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/skeleton/skeleton_library.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_panel_btns.h"
#include "shorts/scenes/doorman/doorman.h"
#include "tests/shorts/tap_scenes/tap_fixture.h"

namespace {

// Stands for a colour that is not the target; the tests enter the scene with red as the target.
constexpr int kOther = kShortsBlue;

// The room helpers are kept apart from the test class so that a test can build several rooms in
// turn or enter by another route. start() fills the pointer and the measures that the other
// helpers use.
struct DoormanRoom : shorts_test::TapRoom {
  short_0_contr* c = nullptr;
  double s = 1, front = 0;

  void start() {
    enter(0);  // red
    c = static_cast<short_0_contr*>(t.contr());
    s = shorts_globals().g_scale;
    // The place of the front person. The others stand behind it to the left, 110 * s apart.
    front = shorts_globals().g_x - 35 * s;
  }
  // Searches the live instances at each call, so a person who has left the scene comes back as
  // null.
  short_0_item* person(int num) {
    short_0_item* p = nullptr;
    t.e().with<short_0_item>([&](short_0_item& i) {
      if (i.num == num) p = &i;
    });
    return p;
  }
  // Who wears the target, in queue order.
  void queue(const std::vector<bool>& target) {
    // Overwrites the colours dealt by the scene, which answers are then judged by. All five people
    // must still exist, so call it before the first answer.
    for (int i = 0; i < 5; ++i) person(i)->col = target[static_cast<std::size_t>(i)] ? kShortsRed : kOther;
  }
  bool buttons_on() {
    // Both buttons have to be on; one that is still disabled makes the result false.
    bool on = true;
    t.e().with<short_choice_btn>([&](short_choice_btn& b) { on = on && b.mt_enable; });
    return on;
  }
  short_choice_btn* button(bool yes) {
    short_choice_btn* b = nullptr;
    t.e().with<short_choice_btn>([&](short_choice_btn& i) {
      if (i.correct == yes) b = &i;
    });
    return b;
  }
  // What the button's action does after its squash.
  void press(bool yes) {
    // The buttons go off first, as after a real press. Their coming back on is then the sign that
    // the queue has finished moving.
    t.e().with<short_choice_btn>([](short_choice_btn& b) { b.mt_enable = false; });
    c->user_event(yes ? 0 : 1);
  }
  // The answer, then the steps until the next one can be given (or the scene is over).
  void answer(bool yes) {
    const int before = c->cnt;
    press(yes);
    // The answer is counted at once, before any frame runs.
    ASSERT_EQ(c->cnt, before + 1);
    // After the fifth answer the buttons need not return, so the finish also ends the wait.
    ASSERT_TRUE(t.ads.game->step_until([&] { return c->finish_g || buttons_on(); }, 600));
  }
};

struct Doorman : ::testing::Test, DoormanRoom {
  void SetUp() override { start(); }
};

TEST_F(Doorman, PiecesStandInTheirPlacesAndColours) {
  const ShortsGlobals& g = shorts_globals();
  ASSERT_EQ(t.e().count<short_0_item>(), 5);
  ASSERT_EQ(c->colors_list.size(), 5u);
  int targets = 0;
  for (int i = 0; i < 5; ++i) {
    const short_0_item* p = person(i);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->x, g.g_x - 35 * s - 110 * s * i);
    EXPECT_DOUBLE_EQ(p->y, g.g_y + 160 * s);
    EXPECT_EQ(p->col, c->colors_list[static_cast<std::size_t>(i)]);
    targets += p->col == kShortsRed;
  }
  // Two of the five wear the target colour, and the next check wants at least one of them among
  // the first three.
  EXPECT_EQ(targets, 2);
  EXPECT_TRUE(person(0)->col == kShortsRed || person(1)->col == kShortsRed || person(2)->col == kShortsRed);
  EXPECT_EQ(short_get_anim(*person(3)), "jump");
  // The fourth person is held still in its jump until the queue moves and it can come in.
  EXPECT_EQ(person(3)->image_speed, 0);
  // The shirt slot belonging to each person, in queue order. The numbers skip 2, so the index
  // cannot be used directly: the second person has slot3_shirt.
  const int slot_numbers[5] = {1, 3, 4, 5, 6};
  for (int i = 0; i < 5; ++i) {
    plat::SkeletonState* st = plat::skeletons().state(*person(i));
    ASSERT_TRUE(st) << "the stand-in skeleton loads";
    auto col = st->slot_colour("slot" + std::to_string(slot_numbers[i]) + "_shirt");
    ASSERT_TRUE(col);
    EXPECT_EQ(static_cast<int>(col->first), person(i)->col);
  }
  EXPECT_FALSE(button(true)->mt_enable) << "no touch before the introduction is over";
  EXPECT_DOUBLE_EQ(button(false)->x, g.g_x - 210 * s);
  EXPECT_DOUBLE_EQ(button(true)->x, g.g_x + 210 * s);
}

TEST(DoormanLauncher, FromTheLauncherThroughTheHintToTheEndBarAndNext) {
  DoormanRoom d;
  d.enter_from_launcher(0);
  // The launcher route does not go through start(), so the members this test needs are filled
  // here.
  d.c = static_cast<short_0_contr*>(d.t.contr());
  d.s = shorts_globals().g_scale;
  d.t.open();
  d.intro();
  auto* hand = d.t.e().first<short_hand_help>();
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return hand->state == 1; }, 20 * 60)) << "the first hint";
  // Each answer is worked out from the person's colour, so all five are right and the score is the
  // full one.
  for (int i = 0; i < 5; ++i) d.answer(d.person(i)->col == shorts_globals().short_color);
  EXPECT_TRUE(d.c->finish_g);
  EXPECT_EQ(d.c->f_koef, d.c->koef);
  ASSERT_TRUE(d.t.close_and_wait());
  EXPECT_NE(d.t.room(), short_room_name(0));
}

TEST(DoormanScore, AnswerSequences) {
  struct Case {
    std::vector<bool> queue;  // who wears the target
    std::vector<bool> yes;
    double score;
    std::string report;
  };
  // One step is 1.3 / 5 = 0.26. In the third case two wrong noes take the score to -0.52 and three
  // right noes raise it to 0.26. In the fourth, two wrong yeses leave it at 0 and three right
  // answers give 0.78. Both are reported as a half.
  const std::vector<Case> cases = {
      {{false, true, true, false, false}, {true}, 0, ""},                  // a wrong yes at 0
      {{true, false, true, false, false}, {false}, -0.26, ""},             // a wrong no at 0
      {{true, true, false, false, false}, {false, false, false, false, false}, 0.26, "0.50"},
      {{false, false, true, true, false}, {true, true, true, true, false}, 0.78, "0.50"},
      {{true, false, true, false, false}, {true, false, true, false, false}, 1.3, "1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.score);
    DoormanRoom d;
    d.start();
    d.queue(k.queue);
    d.t.open();
    d.intro();
    for (bool yes : k.yes) d.answer(yes);
    EXPECT_NEAR(d.c->f_koef, k.score, 1e-12);
    // An exact comparison: the score has to come from a whole number of steps, since adding 0.26
    // again and again could drift by rounding.
    EXPECT_EQ(d.c->f_koef, d.c->koef * d.c->steps / 5) << "whole steps";
    // The one-answer cases stop in mid-scene, so there is no finish or report to check for them.
    if (k.yes.size() == 5) {
      EXPECT_TRUE(d.c->finish_g);
      if (k.score == 1.3) {
        EXPECT_EQ(d.c->f_koef, d.c->koef) << "exactly";
      }
      EXPECT_FALSE(d.line_named_from("shorts_inspiration")) << "no praise";
      EXPECT_TRUE(d.button(true)->game_finish);
      EXPECT_TRUE(d.t.e().first<shorts_panel_btns>()->game_finish);
      ASSERT_TRUE(d.t.close_and_wait());
      EXPECT_EQ(d.game_progress("face_control"), k.report);
    }
  }
}

TEST_F(Doorman, TheQueueMovesUpToItsExactPlaces) {
  queue({true, false, false, true, false});
  t.open();
  plat::Audio& audio = game_audio();
  const int jump = sound_named("snd_short_0_jump");
  intro();
  // A right yes: the front person passes the door, the two behind step, the fourth jumps in.
  press(true);
  EXPECT_EQ(person(0)->stage, 4);
  EXPECT_EQ(short_get_anim(*person(0)), "passage");
  // Silences what is already playing, so that a jump sound heard later belongs to this move.
  audio.stop_all();
  bool saw_jump = false, saw_steppers = false, buttons_while_stepping = false;
  // The condition also serves as a per-frame observer: it latches what it sees and ends the wait
  // once the buttons are back.
  ASSERT_TRUE(t.ads.game->step_until(
      [&] {
        bool stepping = false;
        t.e().with<short_0_item>([&](short_0_item& p) { stepping = stepping || p.stage == 3; });
        saw_steppers = saw_steppers || stepping;
        buttons_while_stepping = buttons_while_stepping || (stepping && buttons_on());
        // The waiting person already has this animation, so the speed tells a real jump from the
        // held pose.
        if (person(3) && short_get_anim(*person(3)) == "jump" && person(3)->image_speed == 1) {
          saw_jump = saw_jump || audio.is_playing(jump);
        }
        return buttons_on();
      },
      600));
  EXPECT_TRUE(saw_steppers);
  EXPECT_FALSE(buttons_while_stepping) << "the buttons come back only when the steppers stand";
  EXPECT_TRUE(saw_jump) << "the fourth jumps in with its sound";
  EXPECT_FALSE(person(0)) << "let in";
  // Exact places, with no leftover from the movement. The fifth person started at front - 440 * s
  // and is now one place nearer.
  EXPECT_DOUBLE_EQ(person(1)->x, front);
  EXPECT_DOUBLE_EQ(person(2)->x, front - 110 * s);
  EXPECT_DOUBLE_EQ(person(3)->x, front - 220 * s);
  EXPECT_DOUBLE_EQ(person(4)->x, front - 330 * s);

  for (int n = 1; n < 4; ++n) {
    // The next three wear other, other and target, so no, no and yes are the right answers.
    answer(n != 3 ? false : true);
    ASSERT_TRUE(person(n + 1));
    EXPECT_DOUBLE_EQ(person(n + 1)->x, front) << "after answer " << n + 1;
    EXPECT_EQ(person(n + 1)->stage, 0);
  }
  // A wrong yes for the fifth: it passes the door, is thrown out in the right strip and
  // the finish waits for the throw's end.
  press(true);
  short_0_item* last = person(4);
  ASSERT_TRUE(t.ads.game->step_until([&] { return last->stage == 5; }, 200));
  EXPECT_DOUBLE_EQ(last->x, shorts_globals().g_x - 320 * s);
  EXPECT_EQ(short_get_anim(*last), "throwable");
  EXPECT_FALSE(c->finish_g);
  // The id is taken while the person still exists, because the pointer must not be used once the
  // instance is gone.
  const plat::InstId id = last->id();
  ASSERT_TRUE(t.ads.game->step_until([&] { return !t.e().exists(id); }, 200));
  EXPECT_TRUE(c->finish_g);
}

TEST_F(Doorman, TheAnswerSoundAndTheHintFollowTheFrontPerson) {
  queue({true, false, false, true, false});
  t.open();
  intro();
  plat::Audio& audio = game_audio();
  const int yes_snd = sound_named("snd_short_all_yes"), no_snd = sound_named("snd_short_all_no");
  struct Press {
    bool yes, right;
  };
  for (const Press& p : {Press{true, true}, Press{false, false}}) {
    audio.stop_all();
    // This judges the answer and plays its sound without moving the queue, so both presses concern
    // the same front person, who wears red.
    c->answer_pressed(*button(p.yes));
    EXPECT_EQ(audio.is_playing(yes_snd), p.right);
    EXPECT_EQ(audio.is_playing(no_snd), !p.right);
  }
  auto* hand = t.e().first<short_hand_help>();
  const ShortsGlobals& g = shorts_globals();
  // The front person wears the target, so the hand goes to the yes button on the right. After one
  // answer the next front person does not, and the hand appears mirrored at the no button on the
  // left.
  c->hint_cue();
  EXPECT_EQ(c->hint, 0);
  EXPECT_DOUBLE_EQ(hand->x, g.g_x + 210 * s);
  EXPECT_DOUBLE_EQ(hand->image_angle, 38);
  EXPECT_DOUBLE_EQ(hand->image_xscale, s);
  EXPECT_EQ(hand->help_snd, "shorts_g0_p1_red_2");
  answer(true);
  audio.stop_all();
  c->answer_pressed(*button(false));
  EXPECT_TRUE(audio.is_playing(yes_snd)) << "no is right for the new front person";
  c->hint_cue();
  EXPECT_EQ(c->hint, 1);
  EXPECT_DOUBLE_EQ(hand->x, g.g_x - 210 * s);
  EXPECT_DOUBLE_EQ(hand->image_angle, -38);
  EXPECT_DOUBLE_EQ(hand->image_xscale, -s);
  EXPECT_DOUBLE_EQ(hand->image_yscale, -s);

  // Right answers for the four people left, which brings the count to five.
  for (bool yes : {false, false, true, false}) answer(yes);
  EXPECT_TRUE(c->goal_reached());
  // Makes the hint alarm due on the next frame; the hand must still stay idle because the goal has
  // been reached.
  c->alarm[10] = 1;
  hand->state = 0;
  t.step(2);
  EXPECT_EQ(hand->state, 0) << "no hint after the fifth answer";
}

}  // namespace
