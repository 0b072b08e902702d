// The collect scenes' drop, score and hint, and the potion scene (2): releases, the bar,
// the boiler's reactions, the fire and its bellows, the magic ball, and the scene played
// from the debug room and from the launcher to the end bar.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/core/shorts_panel_btns.h"
#include "shorts/debug/debug_shorts.h"
#include "shorts/scenes/collect/collect.h"
#include "tests/shorts/tap_scenes/tap_fixture.h"

namespace {

// The hint's delay in steps: 12 seconds at 60 steps a second.
constexpr int kHintAgain = 12 * 60;

// Scene 2 entered with a chosen target (palette index), at a chosen stage scale.
struct Potion : shorts_test::TapRoom {
  // Looked up once, in the constructor. Entering the scene again through t.enter() does not
  // refresh it, so it serves the first visit only.
  short_2_contr* c = nullptr;

  // The globals are set before enter(), because the room's objects read them while they are being
  // created. A scale of 0 leaves the stage scale as it is.
  explicit Potion(int target = 1, double scale = 0, bool restart = false, bool voice_off = false) {
    ShortsGlobals& g = shorts_globals();
    if (voice_off) shell_globals().voice = 0;
    if (scale > 0) g.g_scale = scale;
    g.is_game_restart = restart;
    enter(2, target);
    c = static_cast<short_2_contr*>(t.contr());
  }
  // The globals outlive the fixture, so a replay flag left on would change how the next test's
  // scene begins.
  ~Potion() { shorts_globals().is_game_restart = false; }

  plat::Engine& e() { return t.e(); }
  // Opened and past the task voice's start: the ingredients take touches.
  void play() {
    t.open();
    // Timer 10, the hint's, is armed when the ingredients become touchable, so waiting for it
    // covers the intro whatever its length.
    ASSERT_TRUE(t.ads.game->step_until([&] { return c->alarm[10] > 0; }, 4000));
  }
  // Turns stage units into room units: at a scale of 1.25, a u of 100 lies 125 units right of the
  // stage centre.
  double sx(double u) { return shorts_globals().g_x + u * shorts_globals().g_scale; }
  double sy(double u) { return shorts_globals().g_y + u * shorts_globals().g_scale; }
  bool playing(const std::string& s) { return game_audio().is_playing(sound_named(s)); }
  void stop(const std::string& s) { game_audio().stop(sound_named(s)); }
  // With right set, the ingredients of the target colour; otherwise all the others. An ingredient
  // is destroyed once it reaches the boiler, so the pointers hold only until then.
  std::vector<short_2_item*> items(bool right) {
    std::vector<short_2_item*> out;
    e().with<short_2_item>([&](short_2_item& i) {
      if ((i.col == shorts_globals().short_color) == right) out.push_back(&i);
    });
    return out;
  }
  short_2_boiler* boiler() { return e().first<short_2_boiler>(); }
  plat::Colour liquid() {
    // A boiler without a skeleton has no state to ask, and -1 then stands for "no colour".
    const plat::SkeletonState* s = plat::skeletons().state(*boiler());
    return s ? s->slot_colour("slot9_liquid")->first : -1;
  }

  void press(plat::Instance& p, int finger = 0) {
    // The press is only queued here; the step that follows lets the ingredient react to it.
    t.ads.game->press_room(finger, p.x, p.y);
    t.step();
  }
  // The held piece moved exactly to (x, y).
  void move(drag& p, double x, double y, int finger = 0) {
    // The first step moves the piece along with the finger. Whatever still separates it from (x,
    // y) is added to the grab offset, and the second step lands it there exactly, which the cases
    // on the edge of the zone need.
    t.ads.game->move_room(finger, x, y);
    t.step();
    p.md_x += x - p.x;
    p.md_y += y - p.y;
    t.step();
  }
  void release(int finger = 0) {
    // The finger is let go at (0, 0) while the piece stays where it was put: the drop is judged by
    // the piece's place, not by the finger's.
    t.ads.game->release_room(finger, 0, 0);
    t.step();
  }
  void drag_to(short_2_item& p, double x, double y) {
    press(p);
    ASSERT_TRUE(p.md);
    move(p, x, y);
    release();
  }
  // Into the middle of the drop zone, then steps until it has come in.
  void drop_in(short_2_item& p) {
    // The id is taken beforehand because the piece is destroyed on arrival, after which p must not
    // be touched.
    const plat::InstId id = p.id();
    // The zone is 240 high and begins at the stage centre, so 120 below it is the middle.
    drag_to(p, shorts_globals().g_x, shorts_globals().g_y + 120);
    ASSERT_TRUE(t.ads.game->step_until([&] { return !e().exists(id); }, 100));
  }
  // Steps until the ingredients take touches again.
  void until_free() {
    // One right ingredient speaks for the others, as they are locked and freed together. With none
    // left there is nothing to wait for and the call returns at once.
    ASSERT_TRUE(t.ads.game->step_until([&] { return items(true).empty() || items(true)[0]->mt_enable; }, 400));
  }
};

TEST(CollectPotion, ReleasesInTheZoneNearTheStartOrFartherAway) {
  // Near is a release within 10 units of the start, which returns silently; Outside and Back
  // return with the wrong-answer sound.
  enum Where { Zone, Outside, Near, Back };
  struct Case {
    const char* name;
    double scale;
    double dx, dy;  // room units: from the stage centre (Zone, Outside), else from the start
    Where where;
    // Cases that do not name an ingredient take number 4; numbers 0 and 1 cover the top row.
    int num = 4;  // the ingredient
  };
  // The zone: 240 × 240 room units, its top edge through the stage centre, at any scale.
  const Case cases[] = {
      {"zone top left, s 0.9", 0.9, -120, 0, Zone},
      {"zone bottom right, s 1.25", 1.25, 120, 240, Zone},
      {"just outside the zone, s 1.25", 1.25, 121, 240, Outside},
      {"10 units from the start", 1, 10, 0, Near},
      {"11 units from the start", 1, 0, 11, Back},
      {"200 units from the start", 1, 200, 0, Back},
      {"a top-row one let go where it was taken, s 1.25", 1.25, 0, 0, Near, 1},
      {"a top-row one let go where it was taken, s 0.9", 0.9, 0, 0, Near, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new scene per case, since a drop in the zone uses its ingredient up and the scale must be
    // set before the room is built.
    Potion d(1, k.scale);
    d.play();
    short_2_item* p = nullptr;
    d.e().with<short_2_item>([&](short_2_item& i) {
      if (i.num == k.num) p = &i;
    });
    ASSERT_TRUE(p);
    const double x0 = p->x, y0 = p->y;
    const ShortsGlobals& g = shorts_globals();
    // The first two kinds are measured from the stage centre. At 1.25 a zone that grew with the
    // scale would reach 150 to the side, so 121 being outside shows that it does not.
    const bool centred = k.where == Zone || k.where == Outside;
    const double tx = (centred ? g.g_x : x0) + k.dx;
    const double ty = (centred ? g.g_y : y0) + k.dy;
    d.press(*p);
    ASSERT_TRUE(p->md);
    EXPECT_EQ(p->depth, -10);
    EXPECT_EQ(d.c->alarm[10], -1) << "a press puts the hint away";
    d.move(*p, tx, ty);
    // Silenced just before the release, so that hearing it afterwards can only come from this
    // release.
    d.stop("gc_wrong_1");
    EXPECT_NEAR(p->x, tx, 1e-9);
    EXPECT_NEAR(p->y, ty, 1e-9);
    d.release();
    // The timer is set during the release's step and counted down once in that same step, hence
    // one less.
    EXPECT_EQ(d.c->alarm[10], kHintAgain - 1) << "every release re-arms the hint";
    EXPECT_EQ(p->done, k.where == Zone);
    EXPECT_EQ(d.playing("gc_wrong_1"), k.where == Outside || k.where == Back);
    if (k.where == Zone) {
      EXPECT_FALSE(p->mt_enable);
      // Into the boiler at 14 units a frame, and gone on arrival.
      const double before = std::hypot(p->x - p->targ_xx, p->y - p->targ_yy);
      d.t.step();
      // The distance to the target is measured before and after a single step, so the difference
      // is the speed.
      EXPECT_NEAR(before - std::hypot(p->x - p->targ_xx, p->y - p->targ_yy), 14, 1e-6);
      const plat::InstId id = p->id();
      ASSERT_TRUE(d.t.ads.game->step_until([&] { return !d.e().exists(id); }, 100));
      EXPECT_EQ(short_get_anim(*d.boiler()), "water_reaction");
      continue;
    }
    // Flights go 35 units a frame, the release's frame the first: 11 units are flown at once.
    if (std::hypot(tx - x0, ty - y0) > 35) {
      // A return from 200 units takes six frames at 35 a frame, so the piece is still on its way
      // after the release's step and must not be taken again yet.
      EXPECT_FALSE(p->mt_enable);
      EXPECT_TRUE(p->flying);
      ASSERT_TRUE(d.t.ads.game->step_until([&] { return !p->flying; }, 100));
    }
    EXPECT_NEAR(p->x, x0, 1e-6);
    EXPECT_NEAR(p->y, y0, 1e-6);
    EXPECT_TRUE(p->mt_enable);
    // Back from the held depth of -10, so that it no longer covers the pieces beside it.
    EXPECT_EQ(p->depth, -4);
  }
}

TEST(CollectPotion, ASecondFingerCannotTakeASecondIngredient) {
  Potion d;
  d.play();
  short_2_item* a = d.items(true)[0];
  short_2_item* b = d.items(false)[0];
  d.press(*a, 0);
  ASSERT_TRUE(a->md);
  // Finger 1 presses while finger 0 still holds a, so b must not start a drag of its own.
  d.press(*b, 1);
  EXPECT_FALSE(b->md);
  d.release(1);
  EXPECT_TRUE(a->md) << "another finger's release leaves the held piece";
  EXPECT_FALSE(b->flying);
}

TEST(CollectPotion, TheBarCountsRightIngredientsAndTheScoreEndsFull) {
  Potion d;
  d.play();
  // The bar's stops are not quarters: the first is 0.265, the next two add 0.225 each, and the
  // last jumps from 0.715 to 1.
  const double targets[] = {0.265, 0.49, 0.715, 1};
  short_2_item* wrong = d.items(false)[0];
  // A wrong one does not move the bar.
  d.drop_in(*wrong);
  // Longer than the eleven frames the bar needs for a move, so one started by mistake would have
  // shown.
  d.t.step(12);
  EXPECT_EQ(d.c->progr, 0);
  EXPECT_EQ(d.c->temp_progr, 0);
  d.until_free();
  std::vector<short_2_item*> right = d.items(true);
  ASSERT_EQ(right.size(), 4u);
  for (std::size_t n = 0; n < right.size(); ++n) {
    SCOPED_TRACE(n);
    const int before = d.c->correct_answ_cnt;
    const double shown = d.c->temp_progr;
    d.drag_to(*right[n], shorts_globals().g_x, shorts_globals().g_y + 120);
    // The wait ends on the very step that counts the ingredient, which is what lets the frames of
    // the bar's move be counted from here.
    ASSERT_TRUE(d.t.ads.game->step_until([&] { return d.c->correct_answ_cnt > before; }, 100));
    EXPECT_NEAR(d.c->progr, targets[n], 1e-9);
    EXPECT_EQ(d.c->temp_progr, shown) << "the first frame moves nothing";
    // With the frame above this makes ten, and the bar is still short of its stop; the step after
    // it is the eleventh.
    d.t.step(9);
    EXPECT_NE(d.c->temp_progr, d.c->progr);
    d.t.step();
    EXPECT_EQ(d.c->temp_progr, d.c->progr) << "on the eleventh frame";
    if (n + 1 < right.size()) d.until_free();
  }
  EXPECT_FALSE(d.c->finish_g);
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return d.c->finish_g; }, 300));
  // One wrong in first: 1.3 × 3 / 4.
  EXPECT_NEAR(d.c->f_koef, 0.975, 1e-12);
}

TEST(CollectPotion, FourRightReportOneFourWrongFirstReportZero) {
  for (bool wrong_first : {false, true}) {
    SCOPED_TRACE(wrong_first ? "four wrong first" : "four right");
    Potion d;
    d.play();
    // A start away from both ends leaves the stored progress room to fall as well as to rise.
    d.set_progress_of_target(0.4);
    if (wrong_first) {
      for (short_2_item* p : d.items(false)) {
        // Each wrong ingredient locks the others for the length of its reaction, so the next press
        // has to wait.
        d.until_free();
        d.drop_in(*p);
        EXPECT_FALSE(d.c->finish_g);
      }
    }
    for (short_2_item* p : d.items(true)) {
      d.until_free();
      d.drop_in(*p);
    }
    ASSERT_TRUE(d.t.ads.game->step_until([&] { return d.c->finish_g; }, 300));
    EXPECT_EQ(short_get_anim(*d.boiler()), "liquid");
    // Wrong ingredients are subtracted from right ones: 1.3 * (4 - 4) / 4 = 0, and without
    // mistakes 1.3 * 4 / 4 = 1.3.
    EXPECT_EQ(d.c->f_koef, wrong_first ? 0 : 1.3);
    std::string praise;
    EXPECT_TRUE(d.line_named_from("shorts_inspiration_", &praise));
    EXPECT_EQ(praise.find('5'), std::string::npos) << "praise whatever the score: " << praise;
    // Copied while the controller exists, because closing the scene leaves its room.
    const std::string name = d.c->name;
    ASSERT_TRUE(d.t.close_and_wait());
    // The score of 1.3 is stored as 1, so the surplus that makes up for a mistake does not show in
    // the saved progress.
    EXPECT_EQ(d.game_progress(name), wrong_first ? "0" : "1");
    if (wrong_first) {
      EXPECT_LT(d.progress_of_target(), 0.4);
    } else {
      EXPECT_GT(d.progress_of_target(), 0.4);
    }
  }
}

TEST(CollectPotion, AWrongIngredientLocksEverythingUntilTheExplosionEnds) {
  Potion d;
  d.play();
  short_2_item* w = d.items(false)[0];
  const int wrong_col = w->col;
  d.drop_in(*w);
  EXPECT_EQ(d.liquid(), wrong_col);
  for (short_2_item* p : d.items(true)) EXPECT_FALSE(p->mt_enable);
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return short_get_anim(*d.boiler()) == "explosion"; }, 100));
  EXPECT_TRUE(d.playing("snd_short_2_explosion"));
  // The wrong colour for 40 frames of the explosion, then the target's.
  d.t.step(39);
  // The step count starts from the frame on which the explosion was first seen: after 39 more the
  // wrong colour is still there, and the fortieth changes it.
  EXPECT_EQ(d.liquid(), wrong_col);
  d.t.step();
  EXPECT_EQ(d.liquid(), shorts_globals().short_color);
  // The colour returns before the lock ends; only the boiler's return to "liquid" frees the
  // ingredients.
  for (short_2_item* p : d.items(true)) EXPECT_FALSE(p->mt_enable);
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return short_get_anim(*d.boiler()) == "liquid"; }, 100));
  for (short_2_item* p : d.items(true)) EXPECT_TRUE(p->mt_enable);
  // The running score may go below zero: one wrong and none right is 1.3 * (0 - 1) / 4 = -0.325.
  EXPECT_NEAR(d.c->f_koef, -0.325, 1e-12);
}

TEST(CollectPotion, APieceFlyingBackAtTheFourthStaysUntouchableAndTheHintStops) {
  Potion d;
  d.play();
  std::vector<short_2_item*> right = d.items(true);
  for (std::size_t n = 0; n < 3; ++n) {
    d.until_free();
    d.drop_in(*right[n]);
  }
  d.until_free();
  // A wrong one sent flying back from far away, then the fourth right one in.
  short_2_item* back = d.items(false)[0];
  d.press(*back);
  // 300 to the side is beyond the zone, and far enough from the start for a flight of several
  // frames.
  d.move(*back, d.sx(300), d.sy(250));
  d.release();
  ASSERT_TRUE(back->flying);
  // A landing piece normally becomes touchable again. This one lands after the fourth right
  // ingredient has ended the play, so its arrival must not undo the final lock.
  d.drop_in(*right[3]);
  EXPECT_EQ(d.c->correct_answ_cnt, 4);
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return !back->flying; }, 100));
  EXPECT_FALSE(back->mt_enable);
  for (short_2_item* p : d.items(false)) EXPECT_FALSE(p->mt_enable);
  // Timer 10 fires and neither cues nor re-arms.
  short_hand_help* hand = d.e().first<short_hand_help>();
  // A timer at 1 fires on the next step, which spares the wait of 12 seconds.
  d.c->alarm[10] = 1;
  d.t.step(2);
  EXPECT_EQ(d.c->alarm[10], -1);
  EXPECT_NE(hand->state, 2);
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return d.c->finish_g; }, 300));
  // The full score shows that the piece sent back was not counted as a wrong answer.
  EXPECT_DOUBLE_EQ(d.c->f_koef, 1.3);
}

TEST(CollectPotion, TheHintDragsFromAboveTheFirstTargetToThePotTurnedTowardIt) {
  Potion d;
  d.play();
  short_hand_help* hand = d.e().first<short_hand_help>();
  const ShortsGlobals& g = shorts_globals();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    short_collect_piece* first = d.c->first_target();
    ASSERT_TRUE(first);
    d.c->alarm[10] = 1;
    d.t.step();
    // A hint that has been shown arms the next one 14 seconds on, against 12 after a release.
    EXPECT_EQ(d.c->alarm[10], 14 * 60);
    EXPECT_EQ(hand->state, 2);
    EXPECT_EQ(hand->help_snd, "shorts_g2_p1_red");
    EXPECT_NEAR(hand->x_dest, g.g_x, 1e-9);
    EXPECT_NEAR(hand->y_dest, d.sy(70), 1e-9);
    // The hand is mirrored when the ingredient lies right of the centre, so that it faces the pot
    // from either side.
    EXPECT_EQ(hand->image_xscale, first->x >= g.g_x ? -g.g_scale : g.g_scale);
    // The next one once it is in.
    hide_short_help_hand();
    d.t.step(60);
    d.drop_in(*static_cast<short_2_item*>(first));
    d.until_free();
    // With the first ingredient gone the hint must pick another, and the second round checks the
    // drag from there.
    EXPECT_NE(d.c->first_target(), first);
  }
}

TEST(CollectPotion, TheBellowsGrowTheFireOneStepPerLoop) {
  Potion d;
  d.play();
  auto* f = d.e().first<short_2_fire>();
  auto* b = d.e().first<short_2_bellows>();
  // Waits for the loop's first frame. Five presses with their releases take ten steps and have to
  // fall within one loop.
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return plat::skeletons().state(*f)->frame() < 1; }, 100));
  ASSERT_EQ(short_get_anim(*f), "idle_small_fire");
  EXPECT_TRUE(d.playing("snd_short_2_fire1"));
  // Five presses in one small-fire loop.
  for (int n = 0; n < 5; ++n) {
    d.press(*b);
    d.release();
  }
  EXPECT_TRUE(b->press);
  // However many presses fall into a loop, one growth step is queued, and it is played when the
  // loop ends.
  EXPECT_EQ(f->next_anim, "from_small_to_medium");
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return short_get_anim(*f) == "idle_medium_fire"; }, 200));
  EXPECT_FALSE(d.playing("snd_short_2_fire1"));
  EXPECT_TRUE(d.playing("snd_short_2_fire2"));
  // The bellows must be back at rest before the next press, or that press would belong to the same
  // stroke.
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return !b->press; }, 100));
  EXPECT_EQ(short_get_anim(*b), "idle");
  // The medium loop plays on without a press; a second press takes it to the big fire.
  d.t.step(100);
  EXPECT_EQ(short_get_anim(*f), "idle_medium_fire");
  d.press(*b);
  d.release();
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return short_get_anim(*f) == "idle_big_fire"; }, 200));
  EXPECT_TRUE(d.playing("snd_short_2_fire3"));
  EXPECT_FALSE(d.playing("snd_short_2_fire2"));
  // It never shrinks.
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return !b->press; }, 100));
  d.press(*b);
  d.release();
  // Time enough for a queued change to show; the big fire is the last stage and stays.
  d.t.step(200);
  EXPECT_EQ(short_get_anim(*f), "idle_big_fire");
}

TEST(CollectPotion, EveryBallPressBurstsItsSparklesAndAVisitStartsWithNone) {
  Potion d;
  d.play();
  auto* ball = d.e().first<short_2_magic_ball>();
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    // By now the sparkles of the previous press have died out, so the count after the next press
    // is that of one burst alone.
    d.t.step(20);
    EXPECT_EQ(ball->system.count(), 0);
    d.stop("snd_short_2_magic_ball");
    d.press(*ball);
    EXPECT_EQ(ball->system.count(), 155) << "every press, without limit";
    EXPECT_TRUE(d.playing("snd_short_2_magic_ball"));
    for (const plat::ParticleView& v : ball->system.particles()) {
      EXPECT_LE(std::abs(v.x - ball->x), 8 + 5 + 1e-9);
      EXPECT_LE(std::abs(v.y - ball->y), 8 + 5 + 1e-9);
    }
    d.release();
  }
  // Pressed once more so that the room is left with live particles; otherwise the zero below would
  // prove nothing.
  d.press(*ball);
  // A second visit: the room again, and not one particle of the first.
  d.t.enter(2);
  EXPECT_EQ(plat::live_particles(), 0);
  EXPECT_EQ(d.e().first<short_2_magic_ball>()->system.count(), 0);
}

TEST(CollectPotion, WithTheVoiceSwitchOffItPlaysSilentlyAndFinishes) {
  // The voice switch goes off before the room is entered, so the fire's first sound is covered
  // too.
  Potion d(1, 0, false, true);
  d.play();
  for (short_2_item* p : d.items(true)) {
    d.until_free();
    d.drop_in(*p);
  }
  EXPECT_TRUE(d.t.ads.game->step_until([&] { return d.c->finish_g; }, 300));
  EXPECT_FALSE(d.playing("snd_short_2_firework"));
  EXPECT_FALSE(d.playing("snd_short_2_fire1"));
  // The switch is a global that the fixture does not restore, so it is turned on again for the
  // tests that follow.
  shell_globals().voice = 1;
}

TEST(CollectPotion, WithoutItsSkeletonsTheReactionsStillEndAndTheFireworkFinishes) {
  Potion d;
  d.play();
  // Stand-in art: each animation's end comes 30 frames after it is set.
  for (plat::Instance* i : std::vector<plat::Instance*>{d.boiler(), d.e().first<short_2_fire>()}) {
    // Without a sprite there is no skeleton to report the end of an animation. Setting the current
    // animation again starts the 30-frame count that takes its place.
    i->sprite_index = -1;
    short_set_anim(*i, short_get_anim(*i));
  }
  short_2_item* w = d.items(false)[0];
  d.drop_in(*w);
  // A limit of 40 leaves a little room over the 30 frames, yet fails if the end is never reported.
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return short_get_anim(*d.boiler()) == "explosion"; }, 40));
  d.until_free();
  for (short_2_item* p : d.items(true)) {
    d.until_free();
    d.drop_in(*p);
  }
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return short_get_anim(*d.boiler()) == "firework"; }, 40));
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return d.c->finish_g; }, 40));
  // The score is the same as with the skeletons: one wrong and four right, 1.3 * 3 / 4.
  EXPECT_NEAR(d.c->f_koef, 0.975, 1e-12);
}

TEST(CollectPotion, OnAReplayAPressDuringTheIntroKeepsTheFirstHintAway) {
  Potion d(1, 0, true);
  // On a replay the ingredients take touches from the start, even before the shutters open.
  for (short_2_item* p : d.items(true)) EXPECT_TRUE(p->mt_enable);
  d.t.open();
  short_2_item* p = d.items(true)[0];
  d.press(*p);
  ASSERT_TRUE(p->md);
  EXPECT_TRUE(d.c->first_press);
  d.release();
  // The release armed the hint; put away, timer 8 must not arm it again.
  d.c->alarm[10] = -1;
  // The task voice still plays, and no hint is armed with it.
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return d.line_named_from("shorts_g2_p1_red"); }, 4000));
  d.t.step(5);
  EXPECT_EQ(d.c->alarm[10], -1);
}

// --- From the debug room and from the launcher ---

// From the shutters' opening through the intro, the task with the ingredients taking
// touches and the first hint 12 s later, to the firework, the praise and the end bar.
void play_through(shorts_test::SceneTest& t) {
  auto* c = static_cast<short_2_contr*>(t.contr());
  // Copied at the start, since the name of the hint's voice line is built from it later.
  const std::string colour = shorts_globals().short_color_name;
  t.open();
  short_hand_help* hand = t.e().first<short_hand_help>();
  ASSERT_TRUE(t.ads.game->step_until([&] { return hand->state == 0 && hand->help_snd == "shorts_g2_p1"; }, 10));
  std::vector<short_2_item*> right;
  t.e().with<short_2_item>([&](short_2_item& i) {
    if (i.col == shorts_globals().short_color) right.push_back(&i);
  });
  ASSERT_EQ(right.size(), 4u);
  ASSERT_TRUE(t.ads.game->step_until([&] { return right[0]->mt_enable; }, 4000));
  EXPECT_EQ(c->alarm[10], kHintAgain);
  // Nothing is touched for the full delay, so the hint must appear by itself.
  t.step(kHintAgain);
  EXPECT_EQ(hand->state, 2);
  EXPECT_EQ(hand->help_snd, "shorts_g2_p1_" + colour);
  for (short_2_item* p : right) {
    // Each right ingredient sets off a reaction during which the rest are locked, so the loop
    // waits before every press.
    ASSERT_TRUE(t.ads.game->step_until([&] { return p->mt_enable; }, 400));
    const plat::InstId id = p->id();
    t.ads.game->press_room(0, p->x, p->y);
    t.step();
    ASSERT_TRUE(p->md);
    const double gx = shorts_globals().g_x, gy = shorts_globals().g_y + 100;
    t.ads.game->move_room(0, gx, gy);
    t.step();
    // The same correction as in Potion::move: what is missing goes into the grab offset, and the
    // next step brings the piece to the spot.
    p->md_x += gx - p->x;
    p->md_y += gy - p->y;
    t.step();
    t.ads.game->release_room(0, gx, gy);
    ASSERT_TRUE(t.ads.game->step_until([&] { return !t.e().exists(id); }, 100));
  }
  const short_2_boiler* boiler = t.e().first<short_2_boiler>();
  ASSERT_TRUE(t.ads.game->step_until([&] { return short_get_anim(*boiler) == "firework"; }, 100));
  ASSERT_TRUE(t.ads.game->step_until([&] { return c->finish_g; }, 300));
  EXPECT_DOUBLE_EQ(c->f_koef, 1.3);
  EXPECT_TRUE(t.e().first<shorts_panel_btns>()->game_finish);
  ASSERT_TRUE(t.close_and_wait());
  t.step();
  // After the end bar the game moves on to a short of another number, without going through a
  // menu.
  EXPECT_GE(short_room_scene(t.room()), 0) << t.room();
  EXPECT_NE(t.room(), short_room_name(2));
}

TEST(CollectPotionScene, FromTheDebugRoomWithTheChosenTarget) {
  shorts_test::SceneTest t{"", true, {}, false};
  t.ads.go(kDebugRoom);
  ASSERT_EQ(t.room(), kDebugRoom);
  t.step();
  ShortsGlobals& g = shorts_globals();
  // The colour and its name are set together: the first decides which ingredients are right, the
  // second which voice line is played.
  g.short_color = kShortsGreen;
  g.short_color_name = "green";
  btn_debug* b = nullptr;
  t.e().with<btn_debug>([&](btn_debug& d) {
    if (d.rm_num == 2) b = &d;
  });
  ASSERT_TRUE(b);
  // The button's event is raised directly, with no touch, and the following step carries out the
  // room change.
  b->user_event(15);
  t.step();
  ASSERT_EQ(t.room(), short_room_name(2));
  // The scene must keep the colour chosen in the debug room and not pick its own.
  EXPECT_EQ(shorts_globals().short_color, kShortsGreen);
  play_through(t);
}

TEST(CollectPotionScene, FromTheLauncherWithTheSceneLastInTheQueue) {
  shorts_test::TapRoom r;
  r.enter_from_launcher(2);
  play_through(r.t);
}

}  // namespace
