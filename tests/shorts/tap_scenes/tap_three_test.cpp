// The tap-one-of-three scenes 10 and 13 to 17.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/skeleton/skeleton_library.h"
#include "shell/view/bg.h"
#include "shorts/core/short_btn_back.h"
#include "shorts/debug/debug_shorts.h"
#include "shorts/core/choose_color_game.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_presenter.h"
#include "tests/shorts/tap_scenes/tap_fixture.h"

namespace {

// The numbers have a gap, as 11 and 12 are not among these scenes, so the tests walk this list
// instead of counting from 10 to 17.
constexpr int kScenes[] = {10, 13, 14, 15, 16, 17};

// Adds typed access to the scene's controller and piece, and turns stage units into room points.
// The three fields hold nothing usable until start() has entered a scene; a test that enters
// another way must fill them itself.
struct TapScene3 : shorts_test::TapRoom {
  short_tap_contr* c = nullptr;
  short_tap_piece* p = nullptr;
  double s = 1;

  void start(int scene, int target = 1) {
    enter(scene, target);
    c = static_cast<short_tap_contr*>(t.contr());
    p = c->piece();
    s = shorts_globals().g_scale;
  }
  const TapScene& row() { return *tap_scene(c->scene()); }
  // The room point of an offset from the tap anchor, stage units.
  std::pair<double, double> at(double dx, double dy) {
    // The anchor and the offset are added in stage units and scaled together before the origin is
    // added, so at scale 0.5 an offset of 100 moves the point 50 room units.
    const ShortsGlobals& g = shorts_globals();
    return {g.g_x + (row().tap_anchor.x + dx) * s, g.g_y + (row().tap_anchor.y + dy) * s};
  }
  std::pair<double, double> centre(int n) {
    // Choices count from 1 and the rectangles from 0, so choice 3 reads rects[2].
    const TapScene::Rect& r = row().rects[static_cast<std::size_t>(n - 1)];
    return at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  int target_choice() {
    for (int n = 1; n <= 3; ++n) {
      if (p->col_of(n) == shorts_globals().short_color) return n;
    }
    // No choice has 0 as its number, so 0 says that the target colour is not on offer.
    return 0;
  }
  // Taps choice n through the touch pool, then steps until the scene is finished.
  void play(int n) {
    // Forcing the flag lets a test play without waiting for the introduction. The piece clears it
    // when it accepts a choice, so the check after the tap proves that the tap landed.
    p->mt_enable = true;
    const auto [x, y] = centre(n);
    tap(x, y);
    ASSERT_FALSE(p->mt_enable);
    ASSERT_TRUE(t.ads.game->step_until([&] { return c->finish_g; }, 1200));
  }
};

TEST(TapScenes, FromTheLauncherThroughTheHintToTheEndBarAndNext) {
  for (int scene : kScenes) {
    SCOPED_TRACE(scene);
    TapScene3 k;
    // The launcher's pick enters the room itself, so start() is not used here and the three fields
    // are filled by hand.
    k.enter_from_launcher(scene);
    k.c = static_cast<short_tap_contr*>(k.t.contr());
    k.p = k.c->piece();
    k.s = shorts_globals().g_scale;
    ASSERT_TRUE(k.p);
    k.t.open();
    k.intro();
    auto* hand = k.t.e().first<short_hand_help>();
    // Twenty seconds at 60 steps a second bound the wait for the idle hint. No tap comes before
    // it, because a press would re-arm the hint's alarm.
    ASSERT_TRUE(k.t.ads.game->step_until([&] { return hand->state == 1; }, 20 * 60)) << "the first hint";
    EXPECT_EQ(k.p->choice_at(hand->x, hand->y), k.target_choice());
    const auto [x, y] = k.centre(k.target_choice());
    k.tap(x, y);
    ASSERT_TRUE(k.t.ads.game->step_until([&] { return k.c->finish_g; }, 1200));
    ASSERT_TRUE(k.t.close_and_wait());
    EXPECT_NE(k.t.room(), short_room_name(scene)) << "next opens the following short";
  }
}

TEST(TapScenes, OpenedByTheirDebugButtonsWithTheChosenTarget) {
  // Scene 0, the doorman's queue, joins the tap scenes here because it is opened by the same kind
  // of button; it is also the one that holds the target colour twice.
  for (int scene : {0, 10, 13, 14, 15, 16, 17}) {
    SCOPED_TRACE(scene);
    shorts_test::TapRoom k;
    auto& g = static_cast<plat::RecordingGraphics&>(k.t.e().gfx());
    g.add_image(short_tap_piece::kMask, 640, 640, 1, 320, 320);
    g.add_image(btn_debug::kImage, 110, 80, 1, 55, 40);
    g.add_image(debug_shorts_col::kImage, 72, 72, 1, 36, 36);
    g.add_image(debug_btn_col::kImage, 76, 76, 1, 38, 38);
    g.add_image(short_btn_back::kImage, 100, 100, 1, 50, 50);
    shorts_globals().shorts_debug = true;
    shorts_globals().short_color = kShortsPurple;
    shorts_globals().short_color_name = "purple";
    k.t.ads.go(kDebugRoom);
    k.t.step();
    // The pointer stays null when no button carries this scene number, and the assertion then ends
    // the test before the tap reads its position.
    btn_debug* b = nullptr;
    k.t.e().with<btn_debug>([&](btn_debug& i) {
      if (i.rm_num == scene) b = &i;
    });
    ASSERT_TRUE(b);
    k.tap(b->x, b->y);
    ASSERT_TRUE(k.t.ads.game->step_until([&] { return k.t.room() == short_room_name(scene); }, 60));
    k.t.step();
    short_contr* c = k.t.contr();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->scene(), scene);
    const auto& list = c->colors_list;
    EXPECT_EQ(std::count(list.begin(), list.end(), kShortsPurple), scene == 0 ? 2 : 1);
  }
}

TEST(TapScenes, PressPointsFindTheirChoices) {
  for (int scene : kScenes) {
    SCOPED_TRACE(scene);
    TapScene3 k;
    k.start(scene);
    for (int n = 1; n <= 3; ++n) {
      const auto [x, y] = k.centre(n);
      EXPECT_EQ(k.p->choice_at(x, y), n);
      const TapScene::Rect& r = k.row().rects[static_cast<std::size_t>(n - 1)];
      // The lower right corner must still count as inside, so the right and bottom limits are
      // inclusive.
      const auto [rx, by] = k.at(r.right, r.bottom);
      EXPECT_EQ(k.p->choice_at(rx, by), n) << "edges inside";
    }
    const ShortsGlobals& g = shorts_globals();
    // A point 280 stage units above the origin lies outside all three rectangles in each of these
    // scenes; the miss test below taps the same point.
    EXPECT_EQ(k.p->choice_at(g.g_x, g.g_y - 280 * k.s), 0);
    if (scene == 13) {
      // This point lies on an edge that two rectangles of scene 13 have in common. As both include
      // their edges, the order of the search decides, and choice 1 must win.
      const auto [x, y] = k.at(-100, 70);
      EXPECT_EQ(k.p->choice_at(x, y), 1) << "a shared edge is the upper row's";
    }
    // The hint points lie inside their rectangles.
    for (int n = 1; n <= 3; ++n) {
      // Hint points are measured from their own anchor, not from the tap anchor, so at() cannot
      // convert them.
      const TapScene::Point& h = k.row().hints[static_cast<std::size_t>(n - 1)];
      EXPECT_EQ(k.p->choice_at(g.g_x + (k.row().hint_anchor.x + h.x) * k.s, g.g_y + (k.row().hint_anchor.y + h.y) * k.s),
                n);
    }
  }
}

TEST(TapScenes, AMissOnlyRearmsTheHintAndASecondTapChangesNothing) {
  for (int scene : kScenes) {
    SCOPED_TRACE(scene);
    TapScene3 k;
    k.start(scene);
    k.t.open();
    k.intro();
    short_tap_piece* p = k.p;
    ASSERT_TRUE(p->mt_enable) << "touchable after the introduction";
    const ShortsGlobals& g = shorts_globals();
    k.tap(g.g_x, g.g_y - 280 * k.s);
    EXPECT_TRUE(k.c->first_press);
    // A tap takes two steps, one for the press and one for the release, and the alarm may already
    // have counted down by that much.
    EXPECT_GE(k.c->alarm[10], short_tap_piece::kMissRearm - 2) << "re-armed at 12 s";
    EXPECT_TRUE(p->mt_enable);
    EXPECT_EQ(p->col, kNoColour);

    const auto [x, y] = k.centre(2);
    // Choice 2 is tapped whether or not it is the target, since only the taking of its colour
    // matters here.
    k.tap(x, y);
    EXPECT_EQ(p->col, p->col_2);
    EXPECT_FALSE(p->mt_enable);
    const auto [x3, y3] = k.centre(3);
    p->mt_enable = true;  // even if a tap got through
    if (scene == 10) {
      k.tap(x3, y3);
      EXPECT_EQ(p->col, p->col_2) << "the monster has eaten";
    }
  }
}

TEST(TapScenes, RightPraisesAndReportsOneWrongLowersTheProgress) {
  for (int scene : kScenes) {
    for (bool right : {true, false}) {
      // The trace number joins both loop variables: 131 is scene 13 with the right choice, 130 the
      // same scene with a wrong one.
      SCOPED_TRACE(scene * 10 + right);
      TapScene3 k;
      k.start(scene);
      k.t.open();
      k.set_progress_of_target(0.4);
      // The wrong choice is the one after the target, wrapping round: 1 gives 2, 2 gives 3 and 3
      // gives 1, so it can never be the target.
      const int n = right ? k.target_choice() : k.target_choice() % 3 + 1;
      k.play(n);
      EXPECT_DOUBLE_EQ(k.c->f_koef, right ? 0.7 : 0);
      std::string praise;
      EXPECT_TRUE(k.line_named_from("shorts_inspiration_", &praise));
      // The praise and the name are copied before closing, because the controller belongs to the
      // room that is about to be left.
      const std::string name = k.c->name;
      ASSERT_TRUE(k.t.close_and_wait()) << "next opens the following short";
      if (right) {
        EXPECT_NE(praise.find_first_of("1234"), std::string::npos) << praise;
        EXPECT_EQ(praise.find('5'), std::string::npos) << praise;
        EXPECT_EQ(k.game_progress(name), "1");
        // A right answer closes 17.5% of the gap to 1, so 0.4 rises to 0.505.
        EXPECT_NEAR(k.progress_of_target(), 0.4 + 0.6 * 0.175, 1e-9);
      } else {
        EXPECT_NE(praise.find('5'), std::string::npos) << praise;
        EXPECT_EQ(k.game_progress(name), "0");
        // A wrong answer keeps 67.5% of the progress, so 0.4 falls to 0.27.
        EXPECT_NEAR(k.progress_of_target(), 0.4 * 0.675, 1e-9);
      }
    }
  }
}

TEST(TapScenes, TheHintPointsAtTheTargetWhereverItStands) {
  for (int scene : kScenes) {
    SCOPED_TRACE(scene);
    std::set<int> places;
    for (int seed = 1; seed <= 8; ++seed) {
      TapScene3 k;
      // The seed must be set before the scene is entered, because the choices are shuffled on
      // entry.
      k.t.e().rng().seed(static_cast<std::uint64_t>(seed));
      k.start(scene);
      const int n = k.target_choice();
      ASSERT_NE(n, 0);
      places.insert(n);
      // Calling the cue directly shows the hint at once, without the introduction or the idle
      // alarm.
      k.c->hint_cue();
      const auto* hand = k.t.e().first<short_hand_help>();
      EXPECT_EQ(k.p->choice_at(hand->x, hand->y), n);
      EXPECT_DOUBLE_EQ(hand->image_xscale, -k.s);
      EXPECT_DOUBLE_EQ(hand->image_angle, -38);
      EXPECT_EQ(hand->help_snd, k.c->hint_voice());
    }
    // The set keeps each place once, so a size of 3 means that the eight seeds put the target at
    // every choice.
    EXPECT_EQ(places.size(), 3u) << "the shuffle puts the target anywhere";
  }
}

TEST(TapScenes, TheDistractorsKeepOutOfEachScenesForbiddenColours) {
  // Gathered over all seeds and checked once at the end, since a single draw need not contain the
  // light blue.
  bool light_blue = false;
  for (int seed = 1; seed <= 12; ++seed) {
    for (int scene : {10, 14, 15}) {
      TapScene3 k;
      k.t.e().rng().seed(static_cast<std::uint64_t>(seed));
      k.start(scene, 0);  // blue
      for (int col : k.c->colors_list) {
        EXPECT_NE(col, kShortsWhite) << scene;
        // White is barred from all three scenes, black only from 10 and 15.
        if (scene != 14) {
          EXPECT_NE(col, kShortsBlack) << scene;
        }
        if (scene == 14) light_blue = light_blue || col == kShortsLightBlueEnFr;
      }
    }
  }
  EXPECT_TRUE(light_blue) << "in English scene 14 offers the light blue";
}

TEST(TapScenes, TheHeldFramesAfterEachPlainReaction) {
  // Scenes 10 and 13 are left out; the monster and the guitar have tests of their own below.
  for (int scene : {14, 15, 16, 17}) {
    for (bool right : {true, false}) {
      SCOPED_TRACE(scene * 10 + right);
      TapScene3 k;
      k.start(scene);
      k.t.open();
      const int n = right ? k.target_choice() : k.target_choice() % 3 + 1;
      k.play(n);
      const std::string anim = right ? k.row().right_anim : k.row().wrong_anim;
      plat::SkeletonState* st = plat::skeletons().state(*k.p);
      ASSERT_TRUE(st);
      EXPECT_EQ(st->animation(), anim);
      EXPECT_EQ(k.p->image_speed, 0);
      // The hold is counted back from the animation's length: with 60 frames and a hold of 2, the
      // piece rests on frame 58.
      EXPECT_DOUBLE_EQ(st->frame(), st->frame_count(anim) - k.row().hold_from_end);
      k.t.step(120);
      EXPECT_DOUBLE_EQ(st->frame(), st->frame_count(anim) - k.row().hold_from_end) << "still";
      // The row gives only the beginnings of slot names, so each slot that starts with one of them
      // must show the chosen colour, after a wrong choice too.
      for (const std::string& prefix : k.row().result_slots) {
        for (const std::string& slot : st->slot_names()) {
          if (slot.rfind(prefix, 0) == 0) {
            EXPECT_EQ(static_cast<int>(st->slot_colour(slot)->first), k.p->col) << slot;
          }
        }
      }
    }
  }
}

TEST(TapScenes, TheGuitarSlidesAndTheMusicWaitsForTheMusician) {
  TapScene3 k;
  k.start(13);
  k.t.open();
  k.intro();
  plat::Audio& audio = game_audio();
  const int music = sound_named(bg::kShortsMusic);
  ASSERT_NE(music, -1);
  bg* b = k.t.e().first<bg>();
  // The room may have no background object yet. The music is started by hand and its handle stored
  // there, so that the test can read the gain the scene sets.
  if (!b) b = k.t.e().create<bg>(0, 0, 1000);
  b->shorts_music = audio.play(music, 1, true);
  auto* guitar = static_cast<short_13_guitar*>(k.p);
  // Noted before the tap, as the end of the test measures the whole slide from here.
  const double start = guitar->y;
  guitar->mt_enable = true;
  const auto [x, y] = k.centre(k.target_choice());
  k.tap(x, y);
  EXPECT_FALSE(audio.is_playing(sound_named("snd_short_26_idle"))) << "the loop stops";
  EXPECT_TRUE(guitar->alarm[10] > 0);
  ASSERT_TRUE(k.t.ads.game->step_until([&] { return guitar->hide; }, 200));
  // Once the guitar is hidden the music is down to 0.3 and the artist plays his action.
  EXPECT_NEAR(audio.gain(b->shorts_music), 0.3, 1e-6);
  auto* artist = k.t.e().first<short_13_artist>();
  EXPECT_EQ(short_get_anim(*artist), "action1");
  bool gain_held = true;
  ASSERT_TRUE(k.t.ads.game->step_until(
      [&] {
        // The gain is sampled at each step of the performance. The step that finishes the scene is
        // left out, because the gain is back at 1 by then.
        if (!k.c->finish_g) gain_held = gain_held && std::abs(audio.gain(b->shorts_music) - 0.3) < 1e-6;
        return k.c->finish_g;
      },
      600));
  EXPECT_TRUE(gain_held);
  EXPECT_NEAR(audio.gain(b->shorts_music), 1, 1e-6);
  EXPECT_TRUE(audio.is_playing(sound_named("snd_short_26_idle"))) << "the loop again";
  k.t.step(60);
  // The slide is 320 stage units downwards, so at scale 0.5 the guitar ends 160 room units lower.
  EXPECT_DOUBLE_EQ(guitar->y, start + 320 * k.s);
}

TEST(TapScenes, TheMonstersIdleTimerFiresAtFourAndEveryEightSeconds) {
  TapScene3 k;
  k.start(10);
  auto* m = static_cast<short_10_monster*>(k.p);
  std::vector<std::uint64_t> at;
  const std::uint64_t born = k.t.e().frame_number();
  std::string last = short_get_anim(*m);
  ASSERT_TRUE(k.t.ads.game->step_until(
      [&] {
        const std::string a = short_get_anim(*m);
        // Only a change into an idle animation is recorded, so one that plays over many frames
        // counts once.
        if (a != last && (a == "idle_1" || a == "idle_2")) at.push_back(k.t.e().frame_number() - born);
        last = a;
        return at.size() == 3;
      },
      30 * 60));
  // The first time is counted from a frame read after the scene was entered, so it gets a wider
  // tolerance than the two intervals, where that offset cancels out.
  EXPECT_NEAR(static_cast<double>(at[0]), 4 * 60, 2);
  EXPECT_NEAR(static_cast<double>(at[1] - at[0]), 8 * 60, 1);
  EXPECT_NEAR(static_cast<double>(at[2] - at[1]), 8 * 60, 1);
  k.p->mt_enable = true;
  const auto [x, y] = k.centre(1);
  k.tap(x, y);
  EXPECT_TRUE(m->done);
  EXPECT_EQ(m->alarm[0] > 0, true);
  k.t.ads.game->step_until([&] { return k.c->finish_g; }, 1200);
  EXPECT_TRUE(k.c->finish_g);
}

}  // namespace
