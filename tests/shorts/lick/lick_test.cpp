// The ice-cream lick scene (11).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/skeleton/skeleton_library.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_presenter.h"
#include "shorts/scenes/lick/lick.h"
#include "tests/shorts/counted_tap/scene_open.h"

namespace {

using shorts_test::TapRoom;

constexpr double kPi = 3.14159265358979323846;

// Fixture for scene 11. The pointers are null and the scale is a default until bind() has run, so
// start(), or a launcher entry followed by bind(), comes before the other helpers.
struct Lick : TapRoom {
  short_11_contr* c = nullptr;
  short_11_tongue* tongue = nullptr;
  double s = 1;
  double press_y = 0;

  void start(int target = 1) {
    enter(11, target);
    bind();
  }
  // Separate from start() because the launcher route enters the room by itself and needs just the
  // lookups.
  void bind() {
    c = static_cast<short_11_contr*>(t.contr());
    tongue = c->tongue();
    s = shorts_globals().g_scale;
  }
  // Ice cream `i`, and the one of the target colour.
  short_11_ice* ice(int i) { return c->ice(i); }
  // Compares colours at each call and gives null when no ice cream matches.
  short_11_ice* target() {
    for (int i = 0; i < 3; ++i) {
      if (ice(i)->col == shorts_globals().short_color) return ice(i);
    }
    return nullptr;
  }
  short_11_ice* other() {
    for (int i = 0; i < 3; ++i) {
      if (ice(i)->col != shorts_globals().short_color) return ice(i);
    }
    return nullptr;
  }
  // The finger down on the tongue, 100 stage units above its base.
  void grab() {
    // Touches are switched on by hand, so a test need not wait for the introduction. The assertion
    // leaves just this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    tongue->mt_enable = true;
    press_y = tongue->y - 100 * s;
    t.ads.game->press_room(0, tongue->x, press_y);
    t.step();
    ASSERT_TRUE(tongue->press);
  }
  // The held finger where the tongue turns by `dir` and stretches by `dist`.
  void pull(double dir, double dist) {
    // Inverts the tongue's own reading, where the stretch is the finger's rise above press_y times
    // the scale. With s = 0.9 a stretch of 225 needs a rise of 250 room units. It relies on
    // press_y, so grab() must come first.
    const double py = press_y - dist / s;
    // The turn is measured at the tongue's base and is positive to the left. For a finger 200
    // above the base, a turn of 29 degrees puts it about 111 to the left.
    const double px = tongue->x - std::tan(dir * kPi / 180) * (tongue->y - py);
    t.ads.game->move_room(0, px, py);
  }
  // Held so that the tip rests on the bottom of ice cream `i`, where its last stage stands.
  void aim(short_11_ice* ic) {
    const ShortsGlobals& g = shorts_globals();
    // A seventh of the sideways distance gives the turn in degrees. At s = 1 the left ice cream is
    // 180 to the left, so about 25.7; the right one is 220 to the right, so -31.4, which is cut to
    // -29.
    const double dir = std::clamp((g.g_x - ic->x) / 7, -29.0, 29.0);
    // For an ice cream at its starting height, 70 * s below the centre, this is (180 - 50) * s /
    // 0.65 = 200 * s, so the finger rises 200 room units.
    pull(dir, (180 * s - (ic->y - 20 * s - g.g_y)) / 0.65);
  }
  void let_go() {
    // Lifts the finger where it already is, so the release brings no extra movement.
    t.ads.game->release_room(0, t.ads.game->engine().finger_room_x(0), t.ads.game->engine().finger_room_y(0));
    t.step();
  }
  // Licks an ice cream down by `stages` without the tongue.
  void lick(short_11_ice* ic, int stages) {
    // Calls the contact handler directly with no frame in between, so nothing else in the scene
    // advances meanwhile.
    for (int n = 0; n < stages * short_11_ice::kContact; ++n) ic->licked();
  }
};

// --- From the debug room, from the launcher, on a replay ---

TEST(Lick, OpenedByItsDebugButtonWithTheChosenTarget) {
  TapRoom k;
  ASSERT_TRUE(shorts_test::open_from_debug(k, 11, kShortsPurple, "purple"));
  const auto& list = k.t.contr()->colors_list;
  EXPECT_EQ(list.size(), 3u);
  // The target colour occurs once among the three, so there is a single right ice cream.
  EXPECT_EQ(std::count(list.begin(), list.end(), kShortsPurple), 1);
}

TEST(Lick, FromTheLauncherThroughTheHintToTheEndBarAndNext) {
  Lick k;
  k.enter_from_launcher(11);
  k.bind();
  ASSERT_NO_FATAL_FAILURE(shorts_test::to_first_hint(k, 2));
  const auto* hand = k.t.e().first<short_hand_help>();
  short_11_ice* target = k.target();
  EXPECT_DOUBLE_EQ(hand->x_dest, target->x);
  EXPECT_DOUBLE_EQ(hand->y_dest, target->y - 100 * k.s);
  // The negative scale mirrors the hand, and its angle is turned the opposite way to match.
  EXPECT_DOUBLE_EQ(hand->image_xscale, -k.s);
  EXPECT_DOUBLE_EQ(hand->image_angle, -38);
  // Must be checked before grab(), which sets the flag itself.
  EXPECT_TRUE(k.tongue->mt_enable);
  ASSERT_NO_FATAL_FAILURE(k.grab());
  k.aim(target);
  // Nine stages of ten contact frames plus the five-frame wait take 95 frames; the rest of the
  // limit covers the tongue's way there.
  ASSERT_TRUE(k.t.ads.game->step_until([&] { return k.c->finish_g; }, 200));
  EXPECT_EQ(target->stage, 9);
  EXPECT_EQ(k.c->correct_answ_cnt, 9);
  // The finger is still down here, so it is the finish, not a release, that disables and retracts
  // the tongue.
  EXPECT_FALSE(k.tongue->mt_enable);
  EXPECT_DOUBLE_EQ(k.tongue->dist, 0);
  k.let_go();
  ASSERT_TRUE(k.t.close_and_wait());
  EXPECT_NE(k.t.room(), short_room_name(11));
}

TEST(Lick, OnAReplayTheTongueTakesTouchesOnceTheShuttersOpenAndNoEnterIsReported) {
  Lick k;
  // Set before the room is entered, so that the scene is created as a replay.
  shorts_globals().is_game_restart = true;
  k.start();
  k.t.open();
  EXPECT_TRUE(k.tongue->mt_enable);
  EXPECT_TRUE(k.t.pool_on());
  for (const std::string& r : k.t.ab_reports()) EXPECT_EQ(r.find(R"(":"enter"})"), std::string::npos) << r;
}

// --- The tongue ---

TEST(Lick, PlacesOfTheTongueAndTheIceCreams) {
  Lick k;
  k.start();
  const ShortsGlobals& g = shorts_globals();
  EXPECT_DOUBLE_EQ(k.tongue->x, g.g_x);
  EXPECT_DOUBLE_EQ(k.tongue->y, g.g_y + 360 * k.s);
  EXPECT_EQ(k.tongue->depth, -3);
  EXPECT_FALSE(k.tongue->mt_enable);
  EXPECT_DOUBLE_EQ(k.tongue->image_yscale, 0.95 * k.s);
  EXPECT_EQ(k.tongue->anim, "idle2");
  for (int i = 0; i < 3; ++i) {
    // The offsets are -180, 20 and 220 stage units, so the row sits slightly right of the centre.
    EXPECT_DOUBLE_EQ(k.ice(i)->x, g.g_x + (200 * i - 180) * k.s);
    EXPECT_DOUBLE_EQ(k.ice(i)->y, g.g_y + 70 * k.s);
    EXPECT_EQ(k.ice(i)->col, k.c->colors_list[static_cast<std::size_t>(i)]);
    for (int forbidden : {kShortsWhite, kShortsLightBlueEnFr, kShortsLightBlueOther}) {
      EXPECT_NE(k.ice(i)->col, forbidden);
    }
  }
}

TEST(Lick, TheTurnAndTheStretchFollowThePointer) {
  struct Case {
    const char* where;
    double dx, dy;  // from the press point, room units
    double dir;     // expected; NAN: the clamp's sign only
    double dist;
  };
  Lick k;
  k.start();
  k.t.open();
  ASSERT_NO_FATAL_FAILURE(k.grab());
  const double base_x = k.tongue->x, base_y = k.tongue->y;
  const double up = 100 * k.s;  // the press point above the base
  // The angles are taken from the base, the stretch from the press point. At s = 1, 40 to the left
  // and 150 up gives atan2(40, 250), about 9.1 degrees, and a stretch of 150. A finger below the
  // press point gives no stretch, and one below the base still turns the tongue to the limit on
  // its side.
  const Case cases[] = {
      {"straight up", 0, -150, 0, 150 * k.s},
      {"above left", -40, -150, std::atan2(40, up + 150) * 180 / kPi, 150 * k.s},
      {"above right", 40, -150, -std::atan2(40, up + 150) * 180 / kPi, 150 * k.s},
      {"far above left", -600, -100, 29, 100 * k.s},
      {"below the press point", 0, 50, 0, 0},
      {"below and right of the base", 200, up + 80, -29, 0},
      {"below and left of the base", -200, up + 80, 29, 0},
  };
  for (const Case& q : cases) {
    SCOPED_TRACE(q.where);
    k.t.ads.game->move_room(0, base_x + q.dx, k.press_y + q.dy);
    k.t.step();
    EXPECT_NEAR(k.tongue->dir, q.dir, 1e-9);
    // The limit grows with the turn: 320 when straight, 349 at the full 29 degrees.
    const double dist = std::min(q.dist, 320 + std::abs(q.dir));
    EXPECT_NEAR(k.tongue->dist, dist, 1e-9);
    // The drawn stretch also includes the turn. At s = 1 a straight stretch of 150 gives 150 / 320
    // = 0.46875.
    EXPECT_NEAR(k.tongue->y_s, (dist + std::abs(q.dir)) / 320 * k.s, 1e-9);
    EXPECT_DOUBLE_EQ(k.tongue->image_angle, k.tongue->dir);
  }
  (void)base_y;
  // Far above: the stretch stops at 320 plus the turn.
  k.t.ads.game->move_room(0, base_x - 600, k.press_y - 360);
  k.t.step();
  EXPECT_NEAR(k.tongue->dir, 29, 1e-9);
  // At s = 1 the pull of 360 is cut to 349, while at s = 0.9 it is 324 and stays below the limit;
  // the minimum covers both.
  EXPECT_NEAR(k.tongue->dist, std::min(360 * k.s, 320.0 + 29), 1e-9);
}

TEST(Lick, ReleasedTheTongueIsAtRestTenFramesLater) {
  Lick k;
  k.start();
  k.t.open();
  ASSERT_NO_FATAL_FAILURE(k.grab());
  k.pull(10, 250 * k.s);
  k.t.step(2);
  ASSERT_GT(k.tongue->dist, 0);
  k.let_go();
  EXPECT_FALSE(k.tongue->press);
  // The hint alarm is set to 720 frames on release; the margin allows for the frame that let_go()
  // has already stepped.
  EXPECT_GT(k.c->alarm[10], 12 * 60 - 3) << "the hint re-armed";
  // Nine more frames after the one inside let_go() make the ten.
  k.t.step(9);
  EXPECT_DOUBLE_EQ(k.tongue->dist, 0);
  EXPECT_DOUBLE_EQ(k.tongue->y_s, 0);
  EXPECT_DOUBLE_EQ(k.tongue->cnt, 1);
  EXPECT_NEAR(k.tongue->dir, 10, 1e-6) << "the turn stays";
}

TEST(Lick, TenFramesOfContactAStageAndNinetyForTheWholeIceCream) {
  Lick k;
  k.start();
  k.t.open();
  // A wrong ice cream is used so that the test can also show that its stages leave the answer
  // count alone.
  short_11_ice* ic = k.other();
  ASSERT_NO_FATAL_FAILURE(k.grab());
  k.aim(ic);
  // Stops on the first frame of contact, so the frame counts below start from one contact already
  // made.
  ASSERT_TRUE(k.t.ads.game->step_until([&] { return ic->cnt > 0; }, 20));
  EXPECT_EQ(ic->cnt, 1);
  EXPECT_EQ(k.tongue->anim, "action");
  EXPECT_EQ(k.tongue->col, ic->col);
  plat::SkeletonState* st = plat::skeletons().state(*k.tongue);
  ASSERT_TRUE(st);
  ASSERT_TRUE(st->slot_colour("slot_3_0"));
  // The tongue takes the colour of what it licks in the skeleton slot too, not just in its own
  // field.
  EXPECT_EQ(static_cast<int>(st->slot_colour("slot_3_0")->first), ic->col);
  // One contact plus nine is ten: the stage goes up and the counter starts again.
  k.t.step(9);
  EXPECT_EQ(ic->stage, 1);
  EXPECT_EQ(ic->cnt, 0);
  EXPECT_EQ(ic->sprite_index, ic->spr_ice_cream[1]);
  EXPECT_EQ(k.c->correct_answ_cnt, 0) << "not the target's";
  // This makes 89 contacts, one short of the ninth stage; the next frame completes 90.
  k.t.step(79);
  EXPECT_EQ(ic->stage, 8);
  k.t.step();
  EXPECT_EQ(ic->stage, 9);
  // The tip leaves: the tongue idles; the stages stay.
  k.pull(0, 0);
  k.t.step(3);
  EXPECT_EQ(k.tongue->anim, "idle");
}

TEST(Lick, TheHighlightsGoAtStageOneFiveAndSix) {
  Lick k;
  k.start();
  // The first stage without a highlight, by ice cream. The middle one, for example, shows entries
  // 1 to 4 of its table and has none from stage 5 on.
  const int gone_at[3] = {1, 5, 6};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    short_11_ice* ic = k.ice(i);
    EXPECT_EQ(ic->spr_light, ic->spr_lights[0]);
    for (int stage = 1; stage <= 9; ++stage) {
      k.lick(ic, 1);
      ASSERT_EQ(ic->stage, stage);
      if (stage < gone_at[i]) {
        EXPECT_EQ(ic->spr_light, ic->spr_lights[static_cast<std::size_t>(stage)]);
        // Without this, an empty table entry of -1 would equal a missing highlight and pass.
        EXPECT_GE(ic->spr_light, 0);
      } else {
        EXPECT_EQ(ic->spr_light, -1) << stage;
      }
    }
    // Ten further contacts on a finished ice cream must not move it past the last stage.
    k.lick(ic, 1);
    EXPECT_EQ(ic->stage, 9) << "no tenth stage";
  }
}

TEST(Lick, TheTargetLickedDownReportsOneAnotherReportsZero) {
  for (bool right : {true, false}) {
    SCOPED_TRACE(right);
    Lick k;
    k.start();
    k.t.open();
    k.set_progress_of_target(0.4);
    // The target stands at stage 8 when another one is finished, which shows that a nearly
    // finished target earns nothing.
    if (!right) k.lick(k.target(), 8);  // whatever part of the target was licked
    k.lick(right ? k.target() : k.other(), 9);
    // The finish is delayed, so the frame just before it must still show an unfinished scene.
    k.t.step(short_11_ice::kFinishAfter - 1);
    EXPECT_FALSE(k.c->finish_g) << "five frames later";
    k.t.step();
    ASSERT_TRUE(k.c->finish_g);
    EXPECT_DOUBLE_EQ(k.c->f_koef, right ? 1 : 0);
    std::string praise;
    EXPECT_TRUE(k.line_named_from("shorts_inspiration_", &praise));
    const std::string name = k.c->name;
    ASSERT_TRUE(k.t.close_and_wait());
    if (right) {
      EXPECT_EQ(praise.find('5'), std::string::npos) << praise;
      EXPECT_EQ(k.game_progress(name), "1");
      // A success moves the stored progress a quarter of the way to 1, from 0.4 to 0.55; a failure
      // takes a quarter off, giving 0.3.
      EXPECT_NEAR(k.progress_of_target(), 0.4 + 0.6 * 0.25, 1e-9);
    } else {
      EXPECT_EQ(praise, "shorts_inspiration_5");
      EXPECT_EQ(k.game_progress(name), "0");
      EXPECT_NEAR(k.progress_of_target(), 0.4 * 0.75, 1e-9);
    }
  }
}

TEST(Lick, ASecondIceCreamLickedDownWithinTheFiveFramesChangesNothing) {
  Lick k;
  k.start();
  k.t.open();
  k.lick(k.target(), 9);
  k.t.step(2);
  // The second one is done while the finish is still pending. The first result must stand, with
  // one praise line and not two.
  k.lick(k.other(), 9);
  k.t.step(10);
  ASSERT_TRUE(k.c->finish_g);
  EXPECT_DOUBLE_EQ(k.c->f_koef, 1);
  int praises = 0;
  k.t.e().with<fsnd>([&](fsnd& f) { praises += f.name.rfind("shorts_inspiration_", 0) == 0; });
  EXPECT_EQ(praises, 1);
}

TEST(Lick, TheSurfaceIsMadeAgainAndOnlyOneTongueImageLives) {
  Lick k;
  k.start();
  k.t.step(2);
  plat::Graphics& g = k.t.e().gfx();
  ASSERT_GE(k.tongue->surf, 0);
  ASSERT_GE(k.tongue->spr_1, 0);
  EXPECT_EQ(k.tongue->mask_index, k.tongue->spr_1);
  EXPECT_EQ(g.target_width(k.tongue->surf), k.tongue->spr_w);
  EXPECT_EQ(g.target_height(k.tongue->surf), k.tongue->spr_h + 320);
  // The id is kept because the next step replaces the field with a new image.
  const int last = k.tongue->spr_1;
  k.t.step();
  EXPECT_FALSE(g.image_exists(last)) << "the image of the frame before is deleted";
  EXPECT_TRUE(g.image_exists(k.tongue->spr_1));
  // Drops the render targets, as a lost graphics context would; the next frame has to notice and
  // rebuild.
  g.lose_targets();
  k.t.step();
  EXPECT_TRUE(g.target_exists(k.tongue->surf)) << "made again";
  EXPECT_TRUE(g.image_exists(k.tongue->spr_1));
  // The room end lets both go.
  const int surf = k.tongue->surf, image = k.tongue->spr_1;
  // Entering another room ends this one. The ids were copied beforehand because the tongue does
  // not outlive its room.
  k.t.enter(8);
  EXPECT_FALSE(g.target_exists(surf));
  EXPECT_FALSE(g.image_exists(image));
}

TEST(Lick, TheBarStepsByNinths) {
  Lick k;
  k.start();
  // Between the ends the expected values follow 0.04 + 0.1 * n, so 2 gives 0.24 and 8 gives 0.84,
  // while 0 and 9 are exactly empty and full.
  for (auto [n, shown] : {std::pair{0, 0.0}, {1, 0.14}, {2, 0.24}, {8, 0.84}, {9, 1.0}}) {
    k.c->correct_answ_cnt = n;
    // Twelve frames give the shown value time to reach the new one.
    k.t.step(12);
    EXPECT_NEAR(k.c->temp_progr, shown, 1e-9) << n;
  }
}

TEST(Lick, TheFinishPutsTheTongueAtRestWithTheIdleLoop) {
  Lick k;
  k.start();
  k.t.open();
  ASSERT_NO_FATAL_FAILURE(k.grab());
  k.aim(k.target());
  // Waits for real contact, so that the licking sound is on and the tongue is out when the finish
  // is called directly below.
  ASSERT_TRUE(k.t.ads.game->step_until([&] { return k.tongue->anim == "action"; }, 20));
  plat::Audio& audio = game_audio();
  EXPECT_TRUE(audio.is_playing(sound_named("snd_short_17_lick")));
  EXPECT_FALSE(audio.is_playing(sound_named("snd_short_17_idle")));
  k.c->user_event(2);
  EXPECT_FALSE(k.tongue->mt_enable);
  EXPECT_DOUBLE_EQ(k.tongue->dist, 0);
  EXPECT_DOUBLE_EQ(k.tongue->y_s, 0);
  EXPECT_FALSE(audio.is_playing(sound_named("snd_short_17_lick")));
  EXPECT_TRUE(audio.is_playing(sound_named("snd_short_17_idle")));
}

TEST(Lick, APlaceholderTongueAndIceCreamsStillLick) {
  Lick k;
  plat::ValueMap& v = k.t.e().vars();
  const double gear = k.t.e().gfx().gear();
  // The variables are replaced before start(), because the scene takes its sprites from them when
  // the room is created.
  v["spr_short_17_tongue"] = gear;
  for (int i = 0; i < 3; ++i) v["spr_short_17_ice_" + std::to_string(i)] = gear;
  k.start();
  k.t.open();
  EXPECT_EQ(k.tongue->sprite_index, k.t.e().gfx().gear());
  ASSERT_NO_FATAL_FAILURE(k.grab());
  short_11_ice* ic = k.target();
  k.aim(ic);
  ASSERT_TRUE(k.t.ads.game->step_until([&] { return k.c->finish_g; }, 200)) << "licked against the placeholder";
  EXPECT_EQ(k.c->correct_answ_cnt, 9);
}

}  // namespace
