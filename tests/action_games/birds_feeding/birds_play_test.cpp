// Playing the birds-feeding game in room_g11: drags and drops, the fourth seed
// closing the feeding, the snap and the end of the task, the reports of one
// bird, the hint and the restart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/gfx/collision.h"
#include "shell/game_over/button_back.h"
#include "shell/game_over/game_over.h"
#include "shell/globals.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/sound/snd.h"
#include "shell/view/setup_view.h"
#include "tests/action_games/birds_feeding/birds_fixture.h"

namespace {

using birdst::BirdsTest;

// The result differs from c and stays within 0 to 9 for a bird's colour, so grey (10) is not
// picked: 9 wraps to 0.
int other_colour(int c) { return (c + 1) % 10; }

TEST_F(BirdsTest, DropsAreJudgedAtTheSmallBirdsTheBeakOrElsewhere) {
  settle();
  bird& b = big();
  const int target = b.color;
  struct Case {
    const char* what;
    bool right;        // a seed of the bird's colour
    bool on_small;     // the finger lifted on a small bird
    bool at_beak;      // the seed's centre at the beak
    const char* anim;  // the bird's animation at the drop ("" leaves it)
    std::string report;
    bool eaten;
  };
  // The rows share one bird, and only the last one feeds it, so need_fullness must be exactly 1 at
  // the end. The first row meets both the small bird and the beak conditions, which shows that the
  // small bird is judged first. In the attempt reports, 1 stands for the right colour and 0 for a
  // wrong one.
  const std::vector<Case> cases{
      {"small bird first", true, true, true, "", "small_birds", false},
      {"wrong seed at the beak", false, false, true, "", "fail_" + colour_name(other_colour(target)), false},
      {"right seed during the arrival", true, false, true, "action", "attempt_1", false},
      {"wrong seed during the panic", false, false, true, "bird", "attempt_0", false},
      {"right seed far away", true, false, false, "", "attempt_1", false},
      {"right seed at the beak", true, false, true, "", "progress_1", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    seed* s = a_seed();
    ASSERT_TRUE(s);
    s->color = k.right ? target : other_colour(target);
    if (*k.anim) b.play(k.anim);
    const mini_bird* m = minis().front();
    // The finger's position decides a hit on a small bird, while the seed's centre decides a hit
    // on the beak, so the two are set apart. The point (100, 100) serves as elsewhere for both.
    const double rx = k.on_small ? m->x : 100, ry = k.on_small ? m->y - mini_bird::kPointRise : 100;
    const double cx = k.at_beak ? b.beak_x() : 100, cy = k.at_beak ? b.beak_y() : 100;
    const size_t before = reports().size();
    // The id is taken before the drop because an eaten seed is destroyed, after which the pointer
    // must not be used.
    const plat::InstId id = s->id();
    drop(*s, cx, cy, rx, ry);
    const std::vector<std::string> got = reports();
    ASSERT_EQ(got.size(), before + 1);
    EXPECT_EQ(got.back(), report_of(k.report));
    EXPECT_EQ(e.exists(id), !k.eaten);
    if (std::string(k.what) == "wrong seed at the beak") {
      EXPECT_EQ(b.animation(), "no");
    }
    // Clears the animation left by this row, such as "no" after a wrong seed; otherwise it could
    // change how the next drop is judged.
    b.play("idle");
  }
  EXPECT_EQ(b.need_fullness, 1);
}

TEST_F(BirdsTest, APressWhileTheBirdIsFullDoesNotDragButTheReleaseIsJudged) {
  settle();
  bird& b = big();
  seed* s = a_seed();
  ASSERT_TRUE(s);
  // Four is the full count. The press then leaves md false and the depth alone, but letting go
  // still sends a report, whose last digit depends on the colour the seed happens to have.
  b.need_fullness = 4;
  game.press_room(0, s->x, s->y);
  game.step();
  EXPECT_FALSE(s->md);
  EXPECT_NE(s->depth, seed::kDragDepth);
  game.release_room(0, 100, 100);
  game.step();
  EXPECT_EQ(reports().back(), report_of(s->color == b.color ? "attempt_1" : "attempt_0"));
}

TEST_F(BirdsTest, ADraggedSeedStopsAtTheBackButtonAndIsHeldOutOfTheBannerCorner) {
  settle();
  seed* s = a_seed();
  ASSERT_TRUE(s);
  game.press_room(0, s->x, s->y);
  game.step();
  ASSERT_TRUE(s->md);
  EXPECT_EQ(s->depth, seed::kDragDepth);
  const button_back* back = e.first<button_back>();
  ASSERT_TRUE(back);
  const std::optional<plat::Box> bb = plat::mask_box(*back);
  ASSERT_TRUE(bb);
  const double h = e.gfx().image_height(s->sprite_index), w = e.gfx().image_width(s->sprite_index);
  // Toward the button along its lower edge: the seed stops where its box would
  // touch it.
  for (double fx = bb->left - 200; fx <= bb->left + 20; fx += 4) {
    game.move_room(0, fx, bb->bottom - 5);
    game.step();
  }
  // The seed's x is its centre, so half its width is added to get its right edge. One unit of
  // slack is allowed at the contact.
  EXPECT_LE(s->x + w / 2, bb->left + 1);
  game.step(20);
  EXPECT_LE(s->x + w / 2, bb->left + 1) << "it stays where it was";

  // Into the banner's corner, with ads on.
  services_globals().ad = 1;
  ViewGlobals& v = view_globals();
  v.banner_w = 300;
  v.banner_h = 60;
  const double bottom = v.view_y + v.view_height;
  game.move_room(0, v.view_x + 20, bottom - 10);
  game.step(30);
  // Overlap needs both conditions at once: the left edge short of the banner's right side and the
  // lower edge below its top. Each is eased by one unit, so merely touching does not count.
  const bool inside = s->x - w / 2 < v.view_x + v.banner_w - 1 && s->y + h / 2 > bottom - v.banner_h + 1;
  EXPECT_FALSE(inside) << s->x << "," << s->y;
  EXPECT_LT(s->x, v.view_x + v.banner_w + w) << "held just outside, not thrown away";
  game.release_room(0, 500, 100);
  game.step();
}

TEST_F(BirdsTest, TheFourthSeedClosesTheFeedingAndTheConveyorEmpties) {
  settle();
  birds_controller& c = ctl();
  bird& b = big();
  for (int i = 0; i < 3; ++i) b.user_event(0);
  game.step(200);
  // Seeds must be on the conveyor before the fourth feeding, or the later check that it empties
  // would prove nothing.
  ASSERT_GT(e.count<seed>(), 0);
  b.user_event(0);
  EXPECT_EQ(b.animation(), "bird");
  game.step();
  // -1 is a stopped alarm, so no further seed is scheduled. The seeds already out must still go,
  // although seed_speed is 0.
  EXPECT_EQ(c.alarm[0], -1);
  EXPECT_EQ(c.seed_speed, 0);
  ASSERT_TRUE(game.step_until([&] { return e.count<seed>() == 0; }, 60));
  game.step(60);
  EXPECT_EQ(e.count<seed>(), 0) << "no new seed until the next bird";
}

TEST_F(BirdsTest, TheSnapRunsFiftyFramesAndEndsTheTaskOnceAllSixHaveLanded) {
  settle();
  birds_controller& c = ctl();
  bird& b = big();
  for (int i = 0; i < 4; ++i) b.user_event(0);
  ASSERT_TRUE(game.step_until([&] { return c.free_wire_seq; }, 200));
  EXPECT_FALSE(b.bol);
  int frames = 0;
  // The limit of 100 keeps a stalled run from looping forever. Reaching 1 in 50 frames means an
  // average advance of 0.02 a frame.
  while (c.free_wire_anim_x < 1 && frames < 100) {
    game.step();
    ++frames;
    if (frames == 1) {
      for (const mini_bird* m : minis()) EXPECT_NE(m->state, "static");
      EXPECT_EQ(b.need_fullness, 0);
      EXPECT_GE(c.feathers.count(), 30);
    }
  }
  EXPECT_EQ(frames, 50);
  // The first end of the run restarts at once: the next bird comes in the same
  // frame.
  const int num = c.bird_num;
  bool landed_before = false;
  int ends = 0, frame_of_end = -1;
  for (int f = 0; f < 900; ++f) {
    // The states are read before the step, because the step that brings the next bird may already
    // have put the small birds back to "static". Read afterwards, they could not show that all six
    // had landed.
    bool all = true;
    for (const mini_bird* m : minis()) all = all && m->state == "fallen";
    const int before = c.bird_num;
    game.step();
    if (c.bird_num != before) {
      ++ends;
      landed_before = all;
      if (frame_of_end == -1) frame_of_end = f;
    }
  }
  // The loop runs on to 900 frames after the end, so a second end within that time would be
  // counted too.
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(landed_before) << "the end waits for all six";
  EXPECT_GT(frame_of_end, 0);
  EXPECT_EQ(c.bird_num, num + 1);
  EXPECT_FALSE(e.exists<game_over>());
  for (const mini_bird* m : minis()) EXPECT_EQ(m->state, "static");
}

TEST_F(BirdsTest, TheReportsOfOneBird) {
  settle();
  bird& b = big();
  const int target = b.color;
  // The arrival has already sent its own report before the first drop, so it heads the expected
  // list.
  std::vector<std::string> want{report_of("bird_appeared")};
  seed* s = a_seed();
  ASSERT_TRUE(s);
  s->color = other_colour(target);
  drop(*s, b.beak_x(), b.beak_y(), 100, 100);
  want.push_back(report_of("fail_" + colour_name(other_colour(target))));
  b.play("idle");
  s = a_seed();
  s->color = target;
  drop(*s, 100, 100, 100, 100);
  want.push_back(report_of("attempt_1"));
  // Each pass fetches a seed again because the previous one was eaten. Setting "idle" before the
  // drop keeps a leftover animation from turning progress into a mere attempt.
  for (int i = 1; i <= 4; ++i) {
    s = a_seed();
    s->color = target;
    b.play("idle");
    drop(*s, b.beak_x(), b.beak_y(), 100, 100);
    want.push_back(report_of("progress_" + std::to_string(i)));
  }
  EXPECT_EQ(reports(), want);
}

TEST_F(BirdsTest, TheHintCarriesTheFirstSeedOfTheBirdsColourToTheBeak) {
  settle();
  controller_hand_help& h = *e.first<controller_hand_help>();
  seed* s = a_seed(big().color);
  ASSERT_TRUE(s);
  // Shortens the wait for the hint to one frame. A seed of the bird's colour must already be in
  // view, hence the search above.
  h.alarm[0] = 1;
  ASSERT_TRUE(game.step_until([&] { return e.exists<hand_help>(); }, 5));
  hand_help& hand = *e.first<hand_help>();
  EXPECT_EQ(hand.target, s->id());
  EXPECT_EQ(hand.animation(), "action_2_0");
  // One more step lets the hand take its place on the seed before the positions are compared.
  game.step();
  EXPECT_NEAR(hand.x, s->x, 0.01) << "on its seed";
  ASSERT_TRUE(game.step_until([&] { return hand.animation() == "action_2_1"; }, 200));
  ASSERT_TRUE(game.step_until([&] { return !hand.moving(); }, 200));
  EXPECT_NEAR(hand.x, big().beak_x(), 1);
  EXPECT_NEAR(hand.y, big().beak_y(), 10);
}

TEST_F(BirdsTest, NoSeedOfTheColourNoHand) {
  settle();
  controller_hand_help& h = *e.first<controller_hand_help>();
  e.destroy_all<seed>();
  // Stopping the controller's alarm matters as much as removing the seeds: a new one could
  // otherwise appear during the three steps and give the hint a target.
  ctl().alarm[0] = -1;
  h.alarm[0] = 1;
  game.step(3);
  EXPECT_FALSE(e.exists<hand_help>());
}

TEST_F(BirdsTest, TheRoomsEndFreesTheStreamsAndStopsTheVoices) {
  birds_controller& c = ctl();
  ASSERT_EQ(c.sounds.size(), 15u);
  for (const auto& [name, s] : c.sounds) EXPECT_NE(s, -1) << name;
  EXPECT_NEAR(game_audio().pitch(c.stream("snd_birds_tense")), 1.6, 1e-6);
  EXPECT_NEAR(game_audio().gain(c.stream("bg_music")), 0.4, 1e-6);
  // The stream numbers are copied out first, since the map goes away with the controller when the
  // room changes. After that, c must not be used.
  const std::vector<int> streams = [&] {
    std::vector<int> out;
    for (const auto& [name, s] : c.sounds) out.push_back(s);
    return out;
  }();
  e.room_goto(services_globals().main_menu_room);
  game.step(2);
  for (const int s : streams) EXPECT_FALSE(game_audio().exists(s));
  EXPECT_FALSE(e.exists<birds_controller>());
}

}  // namespace
