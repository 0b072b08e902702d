// The introduction scene (scene 7) in its room, with voice files of known lengths.
#include <gtest/gtest.h>

#include <map>

#include "services/analytics/analytics.h"
#include "shell/globals.h"
#include "shell/sound/fsnd.h"
#include "shell/sound/snd.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_panel_btns.h"
#include "shorts/core/shorts_repeat_task_btn.h"
#include "shorts/core/shorts_store.h"
#include "shorts/launcher/btn_g15.h"
#include "shorts/scenes/introduction/short_7_dog.h"
#include "tests/shorts/core/ogg_voice.h"
#include "tests/shorts/core/scene_fixture.h"

namespace {

using shorts_test::SceneTest;

// Runs the scene frame by frame without a window and checks its timing, voice lines, taps, zoom,
// hints and saved progress. A fixture sets the shared globals first and enters the room after,
// then the tests step the game and read the live instances directly. Frame numbers of first
// sightings are kept in a small timeline, and the gaps between them are compared with exact
// counts. The last test goes the whole way from the menu button to the following scene.
constexpr int kImage = 140;  // the button image's side; its origin is its centre

// The member t is built before the constructor body runs, so the body can overwrite the globals
// and still have them in place when the room is entered. A scale of 0 keeps the one already set.
// The accessors look up the first live instance on each call and dereference it unchecked, so the
// scene must still be in its room.
struct IntroTest {
  explicit IntroTest(double scale = 0, bool replay = false, bool voice = true) {
    if (scale > 0) shorts_globals().g_scale = scale;
    shell_globals().voice = voice ? 1 : 0;
    shorts_globals().is_game_restart = replay;
    t.enter(7);
  }
  plat::Engine& e() { return t.e(); }
  short_7_contr& c() { return *e().first<short_7_contr>(); }
  short_7_dog& dog() { return *e().first<short_7_dog>(); }
  short_choice_btn& button() { return *e().first<short_choice_btn>(); }
  short_hand_help& hand() { return *e().first<short_hand_help>(); }
  shorts_bear& bear() { return *e().first<shorts_bear>(); }
  shorts_repeat_task_btn& repeat() { return *e().first<shorts_repeat_task_btn>(); }
  double s() { return shorts_globals().g_scale; }
  std::string task_key() { return "shorts_g8_p2_" + shorts_globals().short_color_name; }
  // The second file's name holds the current colour, so this has to run after the colour is chosen
  // and before the steps that play the lines.
  void voices() {
    t.ads.game->write_file("en/shorts_g8_p1.ogg", shorts_test::ogg_voice(100));
    t.ads.game->write_file("en/" + task_key() + ".ogg", shorts_test::ogg_voice(90));
  }
  // Looks through the live voice instances, since several may exist together; with none the answer
  // is false.
  bool line(const std::string& key) {
    bool on = false;
    e().with<fsnd>([&](fsnd& f) { on = on || f.name == key; });
    return on;
  }
  bool playing(const std::string& sound) { return game_audio().is_playing(sound_named(sound)); }
  // A tap at a point of the button's image, in its pixels.
  void tap_image(double px, double py) {
    // The offset is taken from the image's centre and then scaled. At scale 0.9 the pixel (400,
    // -300) is 330 right and 370 up of the centre, so the tap lands 297 right and 333 up of the
    // button.
    short_choice_btn& b = button();
    tap(b.x + (px - kImage / 2.0) * s(), b.y + (py - kImage / 2.0) * s());
  }
  // Press and release each get a step of their own, so the game sees the finger down in one frame
  // and up in a later one.
  void tap(double x, double y) {
    t.ads.game->press_room(0, x, y);
    t.step();
    t.ads.game->release_room(0, x, y);
    t.step();
  }
  void tap_button() { tap_image(kImage / 2.0, kImage / 2.0); }
  // Until the talking cue is over and the button takes taps.
  void to_play() {
    // A failed assertion here leaves only this helper; the calling test carries on with the
    // failure recorded.
    ASSERT_TRUE(t.ads.game->step_until([&] { return repeat().intro_fin && button().mt_enable; }, 600));
  }
  // The index is used unchecked, so the current colour must have an entry in the colour list.
  double progress() {
    const int i = shorts_entry_index(shorts_globals().short_color);
    return shorts_colors()[static_cast<std::size_t>(i)][color_entry::col_learn_prog].get<double>();
  }

  SceneTest t;
};

// The frame each thing was first seen in.
struct Timeline {
  std::map<std::string, std::uint64_t> at;
  // Keeps the first frame and ignores later sightings, so it can be called on each step with a
  // condition that stays true.
  void see(const std::string& what, bool now, plat::Engine& e) {
    if (now && !at.count(what)) at[what] = e.frame_number();
  }
  // Both frame numbers become signed before the subtraction, so events in the wrong order give a
  // negative gap and not a huge one. A name that was never seen makes at() throw.
  long long gap(const std::string& a, const std::string& b) const {
    return static_cast<long long>(at.at(b)) - static_cast<long long>(at.at(a));
  }
};

TEST(ShortIntroduction, TheTimelineWithTheVoiceOn) {
  IntroTest it;
  it.voices();
  plat::Engine& e = it.e();
  const double s = it.s();
  const ShortsGlobals& g = shorts_globals();
  EXPECT_EQ(it.c().name, "dog_and_colors");
  EXPECT_DOUBLE_EQ(it.dog().image_xscale, s);
  EXPECT_DOUBLE_EQ(it.button().x, g.g_x - 240 * s);
  EXPECT_DOUBLE_EQ(it.button().y, g.g_y + 240 * s);
  EXPECT_FALSE(it.button().mt_enable);
  Timeline tl;
  int hints = 0;
  std::uint64_t second_hint = 0;
  for (int f = 0; f < 2400; ++f) {
    // Read before the step, so that the change into zooming in is caught in the very frame it
    // happens.
    const bool zoom_before = it.dog().scale_state == 1;
    it.t.step();
    const bool open = short_get_anim(*it.t.shutters()) == "idle_open";
    if (!open) EXPECT_EQ(it.dog().scale_state, 0) << "no zoom before the shutters open";
    tl.see("open", open, e);
    tl.see("zoom_in", !zoom_before && it.dog().scale_state == 1, e);
    // The count guard makes these checks run once, in the frame the start animation gives way.
    if (!tl.at.count("start_end") && short_get_anim(it.dog()) != "start") {
      tl.see("start_end", true, e);
      EXPECT_TRUE(it.line("shorts_g8_p1"));
      EXPECT_EQ(short_get_anim(it.dog()), "idle_2");
    }
    if (!tl.at.count("cue") && it.hand().help_snd == it.task_key()) {
      tl.see("cue", true, e);
      EXPECT_EQ(it.hand().state, 0);
      EXPECT_TRUE(it.button().help) << "the button pulses";
      EXPECT_TRUE(it.line(it.task_key()));
    }
    tl.see("zoom_out", it.dog().scale_state == -1, e);
    if (!tl.at.count("timer8") && it.repeat().intro_fin) {
      tl.see("timer8", true, e);
      EXPECT_TRUE(it.button().mt_enable);
    }
    if (it.hand().state == 1) {
      ++hints;
      if (hints == 1) {
        tl.see("hint", true, e);
        // The hand points from 30 scaled units below the button's centre: 270 against the button's
        // own 240.
        EXPECT_DOUBLE_EQ(it.hand().x, g.g_x - 240 * s);
        EXPECT_DOUBLE_EQ(it.hand().y, g.g_y + 270 * s);
        EXPECT_DOUBLE_EQ(it.hand().image_angle, -50);
        EXPECT_DOUBLE_EQ(it.hand().image_xscale, -s);
        EXPECT_EQ(short_get_anim(it.dog()), "idle_2");
        EXPECT_TRUE(it.button().help);
      }
      if (hints == 2) second_hint = e.frame_number();
      // Puts the hand back to rest so the next hint shows up as a new one. Left at 1, the
      // following frame would be counted as the second hint.
      it.hand().state = 0;
    }
    EXPECT_EQ(it.bear().state, -1) << "the bear never comes in this scene";
    EXPECT_DOUBLE_EQ(it.bear().image_alpha, 0);
  }
  // Each event must have been seen before the gaps are taken, as a missing name would throw there.
  for (const char* k : {"open", "zoom_in", "start_end", "cue", "zoom_out", "timer8", "hint"}) {
    ASSERT_TRUE(tl.at.count(k)) << k;
  }
  EXPECT_EQ(tl.gap("open", "zoom_in"), 0);
  EXPECT_EQ(tl.gap("start_end", "cue"), 60);
  // The dog's timer is set in the controller's turn of a timer phase, ahead of the dog's own
  // turn in it, so that phase already counts one of its 144 frames.
  EXPECT_EQ(tl.gap("cue", "zoom_out"), 143);
  // The first hint comes 600 frames after the cue is over, and the second 840 frames after the
  // first.
  EXPECT_EQ(tl.gap("timer8", "hint"), 10 * 60);
  EXPECT_EQ(static_cast<long long>(second_hint - tl.at["hint"]), 14 * 60);
  EXPECT_LT(tl.gap("open", "start_end"), 150) << "the zoom-in and the shutters come first";
}

TEST(ShortIntroduction, WithTheVoiceOffTheCueFollowsTheStartAtOnceInSilence) {
  IntroTest it(0, false, false);
  // The voice files are written here too, so the silence comes from the setting and not from files
  // that aren't there.
  it.voices();
  Timeline tl;
  for (int f = 0; f < 400; ++f) {
    it.t.step();
    if (!tl.at.count("start_end") && short_get_anim(it.dog()) != "start") {
      tl.see("start_end", true, it.e());
      EXPECT_EQ(short_get_anim(it.dog()), "idle_1");
    }
    tl.see("cue", it.hand().help_snd == it.task_key(), it.e());
    EXPECT_FALSE(it.e().exists<fsnd>());
    EXPECT_FALSE(it.playing("snd_short_8_dog"));
    EXPECT_FALSE(it.playing("snd_short_8_start"));
  }
  ASSERT_EQ(tl.at.size(), 2u);
  // One frame from the end of the start animation to the cue, against 60 with the voice on.
  EXPECT_EQ(tl.gap("start_end", "cue"), 1);
  EXPECT_TRUE(it.repeat().intro_fin);
}

TEST(ShortIntroduction, TwoTapsBarkFinishAndIntroduceTheColour) {
  IntroTest it;
  it.to_play();
  short_7_contr& c = it.c();
  short_7_dog& dog = it.dog();
  const double before = it.progress();
  const int entry = shorts_entry_index(shorts_globals().short_color);
  EXPECT_EQ(shorts_colors()[static_cast<std::size_t>(entry)][color_entry::col_not_show].get<double>(), 1);
  EXPECT_TRUE(it.playing("snd_short_8_dog"));

  it.tap_button();
  ASSERT_TRUE(it.t.ads.game->step_until([&] { return c.cnt == 1; }, 12));
  EXPECT_EQ(short_get_anim(dog), "dog_barking");
  EXPECT_TRUE(it.playing("snd_short_8_bark"));
  EXPECT_FALSE(it.playing("snd_short_8_dog"));
  EXPECT_FALSE(it.button().mt_enable);
  ASSERT_TRUE(it.t.ads.game->step_until([&] { return short_get_anim(dog) == "idle_1"; }, 200));
  // The alarm counts down with each step, so it is compared in the same frame the bark ends,
  // before the twelve steps below.
  EXPECT_EQ(c.alarm[10], 8 * 60) << "the hint re-armed as the bark ends";
  EXPECT_TRUE(it.button().mt_enable);
  EXPECT_TRUE(it.playing("snd_short_8_dog"));
  it.t.step(12);
  EXPECT_NEAR(c.temp_progr, 0.49, 1e-12);

  it.tap_button();
  ASSERT_TRUE(it.t.ads.game->step_until([&] { return c.cnt == 2; }, 12));
  EXPECT_EQ(short_get_anim(dog), "action2");
  EXPECT_TRUE(it.playing("snd_short_8_bark_final"));
  EXPECT_FALSE(it.playing("snd_short_8_dog"));
  // Forces the hint timer to run out during the bark, where the second tap must already have
  // silenced it.
  c.alarm[10] = 1;  // a hint due during the final bark
  bool hinted = false;
  // The condition also notes a hint seen on the way, so one that shows before the finish isn't
  // missed.
  ASSERT_TRUE(it.t.ads.game->step_until(
      [&] {
        hinted = hinted || it.hand().state == 1;
        return c.finish_g;
      },
      300));
  EXPECT_EQ(short_get_anim(dog), "idle_1");
  EXPECT_TRUE(it.playing("snd_short_8_dog"));
  // Finishing adds a quarter of what is still missing: from 0 the progress goes to 0.25, from 0.5
  // to 0.625.
  EXPECT_NEAR(it.progress(), before + (1 - before) * 0.25, 1e-12);
  EXPECT_EQ(shorts_colors()[static_cast<std::size_t>(entry)][color_entry::col_not_show].get<double>(), 0);
  bool praised = false;
  it.e().with<fsnd>([&](fsnd& f) {
    // Accepts a line with the praise prefix other than number 5, so the test doesn't hang on which
    // one is picked.
    praised = praised || (f.name.rfind("shorts_inspiration_", 0) == 0 && f.name != "shorts_inspiration_5");
  });
  EXPECT_TRUE(praised);
  EXPECT_TRUE(it.button().game_finish);
  EXPECT_TRUE(it.e().first<shorts_panel_btns>()->game_finish);
  const double y0 = it.button().ystart;
  it.t.step(20 * 60);
  for (int f = 0; f < 10; ++f) hinted = hinted || it.hand().state == 1;
  EXPECT_FALSE(hinted) << "no hint after the second tap";
  EXPECT_EQ(c.temp_progr, 1);
  EXPECT_DOUBLE_EQ(it.button().y, y0 + 200 * it.s());

  short_next_action();
  ASSERT_TRUE(it.t.ads.game->step_until([&] { return it.t.room() != "rm_short_7_land"; }, 400));
  const std::vector<std::string> r = it.t.ab_reports();
  EXPECT_NE(std::find(r.begin(), r.end(), R"({"shorts":{"game_progress":{"dog_and_colors":"1"}}})"), r.end());
}

TEST(ShortIntroduction, TheTouchAreaReachesOverTheDog) {
  struct Case {
    const char* where;
    double px, py;  // in the button image's pixels
    bool pressed;
  };
  // The edges are probed half a pixel to either side. The area runs from about -5 to 636 across
  // and -500 to 141 down, far beyond the 140-pixel image.
  const Case cases[] = {
      {"on the button", 70, 70, true},
      {"over the dog, above and right", 400, -300, true},
      {"inside the left edge", -4.5, 70, true},
      {"left of it", -5.5, 70, false},
      {"inside the top edge", 300, -499.5, true},
      {"above it", 300, -500.5, false},
      {"inside the right edge", 635.5, 0, true},
      {"right of it", 636.5, 0, false},
      {"inside the bottom edge", 300, 140.5, true},
      {"below it", 300, 141.5, false},
  };
  // Neither scale is 1, so an area that failed to grow or shrink with the stage would miss an edge
  // case.
  for (double s : {0.9, 1.25}) {
    SCOPED_TRACE(s);
    IntroTest it(s);
    it.t.ads.pool->enable = true;
    short_choice_btn& b = it.button();
    for (const Case& k : cases) {
      SCOPED_TRACE(k.where);
      // The button refuses taps during the introduction, so it is opened by hand before each case.
      b.mt_enable = true;
      it.tap_image(k.px, k.py);
      EXPECT_EQ(b.btn_frozen, k.pressed);
      // Back to rest before the action.
      b.btn_pos = 0;
      b.btn_frozen = false;
      b.image_xscale = b.image_yscale = s;
    }
    // The resets above come before a press can turn into an answer, so the count stays at 0.
    EXPECT_EQ(it.c().cnt, 0);
  }
}

TEST(ShortIntroduction, APlaceholderButtonKeepsTheAreaOnAMaskOfItsOwn) {
  SceneTest t;
  plat::Graphics& g = t.e().gfx();
  // Set before the room is entered, because the button takes its sprite as the scene is set up.
  t.e().vars()["spr_short_8_btn1"] = static_cast<double>(g.gear());  // as after a failed load
  t.enter(7);
  short_choice_btn& b = *t.e().first<short_choice_btn>();
  EXPECT_EQ(b.sprite_index, g.gear());
  ASSERT_GE(b.mask_index, 0);
  EXPECT_NE(b.mask_index, g.gear());
  EXPECT_EQ(g.image_info(b.mask_index)->bounds, plat::MaskBounds::Manual);
  EXPECT_EQ(g.image_info(g.gear())->bounds, plat::MaskBounds::Auto) << "the shared placeholder is left alone";
  t.ads.pool->enable = true;
  b.mt_enable = true;
  const double s = shorts_globals().g_scale;
  // This point is pixel (270, -180) of the image: outside the 140-pixel square but inside the wide
  // touch area, so a press here proves the area still works.
  t.ads.game->press_room(0, b.x + 200 * s, b.y - 250 * s);
  t.step();
  EXPECT_TRUE(b.btn_frozen);
}

TEST(ShortIntroduction, ATapWhileZoomedInZoomsOutToTheStartSize) {
  for (double s : {0.9, 1.0, 1.25}) {
    SCOPED_TRACE(s);
    IntroTest it(s);
    // The opening shutters start the zoom-in by themselves; with them gone the test alone decides
    // when it begins.
    it.e().with<shorts_shutters>([&](shorts_shutters& sh) { it.e().destroy(&sh); });
    short_7_dog& d = it.dog();
    short_set_anim(d, "idle_1");
    const double y0 = d.y;
    // Hands the answer straight to the controller, with no press on the button, and returns how
    // many steps the way back took. The limit of 100 ends the loop if the zoom never settles.
    auto zoom_out = [&] {
      it.c().answer_pressed(it.button());
      EXPECT_EQ(d.scale_state, -1) << "at once";
      int steps = 0;
      while (d.scale_state != 0 && steps < 100) {
        it.t.step();
        ++steps;
      }
      EXPECT_NEAR(d.image_xscale, s, kShortTolerance);
      EXPECT_GE(d.image_xscale, s - kShortTolerance);
      EXPECT_DOUBLE_EQ(d.image_yscale, d.image_xscale);
      EXPECT_NEAR(d.y, y0, 1e-9);
      return steps;
    };
    // All the way in, then out.
    d.scale_state = 1;
    int in = 0;
    while (d.scale_state == 1 && in < 100) {
      it.t.step();
      ++in;
    }
    // The zoom covers twice the start scale in 34 frames at each of the three scales, so its speed
    // has to follow the stage scale.
    EXPECT_EQ(in, 34);
    EXPECT_GE(d.image_xscale, 3 * s - kShortTolerance);
    EXPECT_EQ(zoom_out(), 34);
    // Cut short.
    d.scale_state = 1;
    it.t.step(10);
    // Ten frames in take ten frames out, so the way back starts from the size reached and runs at
    // the same speed.
    EXPECT_EQ(zoom_out(), 10);
    // At its normal size a tap leaves it.
    it.c().answer_pressed(it.button());
    it.t.step(5);
    EXPECT_EQ(d.scale_state, 0);
    EXPECT_NEAR(d.y, y0, 1e-9);
  }
}

TEST(ShortIntroduction, AReplayTakesTapsAtOnceAndAnEarlyTapArmsNoHintAtTimerEight) {
  IntroTest it(0, true);
  EXPECT_TRUE(it.t.ab_reports().empty()) << "no enter report";
  EXPECT_TRUE(it.button().mt_enable);
  ASSERT_TRUE(it.t.ads.game->step_until([&] { return it.hand().help_snd == it.task_key(); }, 400));
  it.tap_button();
  it.t.step(10);
  EXPECT_TRUE(it.c().first_press);
  int armed = -2;
  ASSERT_TRUE(it.t.ads.game->step_until(
      [&] {
        // Returns before sampling once the cue is over, so armed keeps the alarm of the step
        // before.
        if (it.repeat().intro_fin) return true;
        armed = it.c().alarm[10];
        return false;
      },
      200));
  EXPECT_NE(it.c().alarm[10], 10 * 60) << "timer 8 armed no hint";
  // Either the alarm just counted on, say from 300 to 299, or the bark ended in this same frame
  // and set it to 480. A value of 600 would mean timer 8 had armed it.
  EXPECT_TRUE(it.c().alarm[10] == armed - 1 || it.c().alarm[10] == 8 * 60);
  EXPECT_FALSE(it.hand().talk_end_bear);
}

TEST(ShortIntroduction, FromTheMenuToSceneFiveInTheSameColour) {
  SceneTest t{"", true, {}, false};
  t.e().create<analytics>(0, 0, 100);
  // The recording graphics knows no built-in image: the end bar's, to take taps.
  auto& gfx = static_cast<plat::RecordingGraphics&>(t.e().gfx());
  gfx.add_image(shorts_panel_btns::kImage, 640, 160, 1, 320, 0);
  gfx.add_image(shorts_next_game_btn::kImage, 120, 120, 1, 60, 60);
  btn_g15* l = t.e().create<btn_g15>(512, 300, -8);
  ASSERT_EQ(l->rm_short, "rm_short_7_land");
  l->user_event(15);
  t.step();
  ASSERT_EQ(t.room(), "rm_short_7_land");
  const ShortsGlobals& g = shorts_globals();
  // Copied now, since g is a reference and the check after the scene change needs the colour this
  // scene began with.
  const int colour = g.short_color;
  EXPECT_TRUE(g.short_color_name == "blue" || g.short_color_name == "red" || g.short_color_name == "green")
      << g.short_color_name;
  auto* c = t.e().first<short_7_contr>();
  auto* b = t.e().first<short_choice_btn>();
  auto tap = [&] {
    t.ads.game->press_room(0, b->x, b->y);
    t.step();
    t.ads.game->release_room(0, b->x, b->y);
    t.step();
  };
  ASSERT_TRUE(t.ads.game->step_until([&] { return b->mt_enable; }, 600));
  tap();
  // The count rises while the bark still locks the button, so the second tap waits for both.
  ASSERT_TRUE(t.ads.game->step_until([&] { return c->cnt == 1 && b->mt_enable; }, 300));
  tap();
  ASSERT_TRUE(t.ads.game->step_until([&] { return c->finish_g; }, 300));
  // The end bar rises; its next button.
  ASSERT_TRUE(t.ads.game->step_until([&] { return short_bar_risen(); }, 300));
  auto* next = t.e().first<shorts_next_game_btn>();
  ASSERT_TRUE(next);
  t.ads.game->press_room(0, next->x, next->y);
  t.step();
  t.ads.game->release_room(0, next->x, next->y);
  ASSERT_TRUE(t.ads.game->step_until([&] { return t.room() != "rm_short_7_land"; }, 400));
  EXPECT_EQ(t.room(), "rm_short_5_land");
  EXPECT_EQ(g.short_color, colour);
  // The file as the next launch reads it.
  shorts_colors() = plat::Json::array();
  shorts_store_load();
  // Without this flag a list lacking the colour would pass, as the loop would check nothing.
  bool found = false;
  for (const plat::Json& entry : shorts_colors()) {
    if (entry[color_entry::col].get<int>() != colour) continue;
    found = true;
    EXPECT_EQ(entry[color_entry::col_not_show].get<double>(), 0);
    // A new colour starts at 0, so one finished scene gives 0 + (1 - 0) * 0.25.
    EXPECT_NEAR(entry[color_entry::col_learn_prog].get<double>(), 0.25, 1e-12);
  }
  EXPECT_TRUE(found);
}

}  // namespace
