// The presenter of the shorts in a scene room with its controller: the hand's cues, the
// bear and its waves, the answer buttons and the drag base.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "shell/globals.h"
#include "shell/sound/fsnd.h"
#include "shell/sound/snd.h"
#include "shell/view/bg.h"
#include "shell/view/setup_view.h"
#include "shorts/core/drag.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_repeat_task_btn.h"
#include "shorts/scenes/drag_one/drag_one.h"
#include "tests/shorts/core/ogg_voice.h"
#include "tests/shorts/core/scene_fixture.h"

namespace {

using shorts_test::SceneTest;

constexpr int kLoop = 60;  // the hand's talking loop

// Scene 5's controller that counts what the presenter tells it.
class probe_5_contr : public short_5_contr {
  OBJECT(probe_5_contr, short_5_contr)

 public:
  // The base is not called, so none of the scene controller's own timers act and the test alone
  // drives the cues. Timer 8 is kept with its frame because the tests check when it comes, not
  // just that it does.
  void on_timer(int n) override {
    if (n == 8) timer8_at.push_back(plat::eng().frame_number());
  }
  // The number tells the answer apart: the correct button sends 0 and the wrong one 1.
  void on_user_event(int n) override { answers.push_back({n, plat::eng().frame_number()}); }
  // The only override here that hands on to the base, since the press test also expects the answer
  // sound to play.
  void answer_pressed(short_choice_btn& b) override {
    ++answer_sounds;
    short_5_contr::answer_pressed(b);
  }
  void on_hand_voice_end() override { ++voice_ends; }
  std::vector<std::uint64_t> timer8_at;
  std::vector<std::pair<int, std::uint64_t>> answers;
  int answer_sounds = 0;
  int voice_ends = 0;
};

// Scene 5's room with the probe in place of its controller and no shutters to start
// the introduction.
struct PresenterTest {
  explicit PresenterTest(double scale = 0) {
    // The member t is already built when this body runs, and the scale has to be in place before
    // the room is entered, so that the objects made on entry see it. A scale of 0 keeps the one
    // already set.
    if (scale > 0) shorts_globals().g_scale = scale;
    t.enter(5);
    c = shorts_test::replace_contr<probe_5_contr>(t);
    t.e().with<shorts_shutters>([&](shorts_shutters& s) { t.e().destroy(&s); });
    t.ads.pool->enable = true;  // the shutters would have turned it on
    t.step();
  }
  plat::Engine& e() { return t.e(); }
  // Looked up afresh on each call, so the room must hold one when this is used.
  short_hand_help& hand() { return *e().first<short_hand_help>(); }
  shorts_bear& bear() { return *e().first<shorts_bear>(); }
  // Writes the line under the "en" folder, where a cue looks for its key. Call it before the cue
  // that names the key.
  void voice(const std::string& key, int frames) {
    t.ads.game->write_file("en/" + key + ".ogg", shorts_test::ogg_voice(frames));
  }
  // Looks for a live fsnd instance of that name; it does not ask the audio whether a sound is
  // heard.
  bool playing(const std::string& key) {
    bool on = false;
    e().with<fsnd>([&](fsnd& f) { on = on || f.name == key; });
    return on;
  }
  std::uint64_t frame() { return e().frame_number(); }
  // Counts whole lines only, so "X 100" is not found in "X 1000".
  int lines(const std::string& line) {
    int n = 0;
    for (const std::string& l : t.ads.game->debug_lines()) n += l == line;
    return n;
  }
  double s() { return shorts_globals().g_scale; }

  SceneTest t;
  probe_5_contr* c = nullptr;
};

// The voice lasts 45 frames and the loop 60, so the two ends fall apart. The music comes back and
// the controller hears of the voice's end at once, while timer 8 waits for the end of the loop.
// The run of 125 steps spans two loops, so a second timer 8 would be caught.
TEST(ShortPresenter, ATalkingCueReachesTheControllerAtTheEndOfTheLoopInWhichItsVoiceEnded) {
  PresenterTest p;
  // The music loop, ducked while a cue's voice plays.
  bg* music = p.e().create<bg>(0, 0, 1000);
  music->shorts_music = game_audio().play(sound_named(bg::kShortsMusic), 1, true);
  ASSERT_GE(music->shorts_music, 0);

  p.voice("intro_line", 45);
  const std::uint64_t cue = p.frame();
  call_short_help_hand("intro_line", p.c->id());
  EXPECT_NEAR(game_audio().gain(music->shorts_music), 0.2, 1e-6);
  EXPECT_EQ(short_get_anim(p.hand()), "action_1");
  EXPECT_DOUBLE_EQ(p.hand().image_alpha, 0);
  std::uint64_t voice_end = 0;
  for (int f = 0; f < 2 * kLoop + 5; ++f) {
    p.t.step();
    // Taken only the first time, because talk_end is cleared again once the loop is over.
    if (!voice_end && p.hand().talk_end) {
      voice_end = p.frame();
      EXPECT_NEAR(game_audio().gain(music->shorts_music), 1, 1e-6);
      EXPECT_EQ(p.c->voice_ends, 1);
    }
    if (!voice_end) EXPECT_NEAR(game_audio().gain(music->shorts_music), 0.2, 1e-6);
  }
  ASSERT_EQ(p.c->timer8_at.size(), 1u);
  // The end of the voice may fall up to two frames off, but the timer below must be exact.
  EXPECT_NEAR(static_cast<double>(voice_end - cue), 45, 2);
  // The cue's frame is the next to run: the loop ends in its 60th frame, timer 8 fires in the next.
  EXPECT_EQ(p.c->timer8_at[0] - cue, static_cast<std::uint64_t>(kLoop)) << "a frame after the loop's end";
  EXPECT_FALSE(p.hand().talk_end);
  EXPECT_FALSE(p.hand().talk_end_bear) << "in a talking cue the controller lets the bear go";

  // An empty key: the voice has ended at once.
  const std::uint64_t cue2 = p.frame();
  call_short_help_hand("", p.c->id());
  EXPECT_TRUE(p.hand().talk_end);
  EXPECT_NEAR(game_audio().gain(music->shorts_music), 1, 1e-6);
  p.t.step(kLoop + 2);
  ASSERT_EQ(p.c->timer8_at.size(), 2u);
  EXPECT_EQ(p.c->timer8_at[1] - cue2, static_cast<std::uint64_t>(kLoop));
}

TEST(ShortPresenter, AHandWithoutItsSkeletonStillEndsTheIntroduction) {
  PresenterTest p;
  p.hand().sprite_index = -1;  // the shipped art failed to load
  const std::uint64_t cue = p.frame();
  call_short_help_hand("", p.c->id());
  p.t.step(kLoop + 5);
  ASSERT_EQ(p.c->timer8_at.size(), 1u);
  EXPECT_EQ(p.c->timer8_at[0] - cue, static_cast<std::uint64_t>(kShortAnimStandInFrames));
}

// One talking cue with a long voice, the bear seen frame by frame.
struct BearRun {
  std::vector<double> angles;             // after each frame
  std::vector<std::uint64_t> wave_frames;  // frames in which a wave appeared
  std::vector<double> wave_angles;
  std::vector<int> wave_life;  // frames each of the first waves lived
  double side = 0;
};

// Steps the room and notes the bear and its waves after each frame. Waves already there at the
// start go into seen first, so only those made during the run are noted as new. A side of 1 is the
// right edge and -1 the left, and it flips the expected signs.
BearRun run_bear(PresenterTest& p, int frames, double side) {
  BearRun r;
  r.side = side;
  std::set<plat::InstId> seen;
  p.e().with<shorts_bear_soundwave>([&](shorts_bear_soundwave& w) { seen.insert(w.id()); });
  std::map<plat::InstId, int> life;
  for (int f = 0; f < frames; ++f) {
    p.t.step();
    r.angles.push_back(p.bear().image_angle);
    std::set<plat::InstId> now;
    p.e().with<shorts_bear_soundwave>([&](shorts_bear_soundwave& w) {
      now.insert(w.id());
      // Every wave in the room is counted, so one left over from an earlier run is counted only
      // from the start of this run.
      ++life[w.id()];
      if (seen.insert(w.id()).second) {
        r.wave_frames.push_back(p.frame());
        r.wave_angles.push_back(w.image_angle);
        // A wave is first seen after its own first step, so it has grown once already: 0.65 + 0.02
        // is 0.67 of the scale, mirrored against the bear's side.
        EXPECT_DOUBLE_EQ(w.image_xscale, 0.65 * p.s() * -r.side + 0.02 * p.s() * -r.side);
        // One move of 7 units along its angle is in y as well. On the right the first wave has
        // angle 50.5, so it stands 5.4 units lower than the 100 scaled units above the bear where
        // it was made.
        EXPECT_NEAR(w.y, p.bear().y - 100 * p.s() - std::sin(w.image_angle * M_PI / 180) * 7 * (r.side > 0 ? -1 : 1),
                    1e-9);
      }
    });
    (void)now;
  }
  // Made in a frame's timer phase and moved in its step: seen after 13 frames, gone in the 14th.
  for (auto& [id, n] : life) {
    // Only waves that are gone have a whole life to report; those still in the room are left out.
    if (!p.e().exists(id)) r.wave_life.push_back(n + 1);
  }
  return r;
}

TEST(ShortPresenter, TheBearLeansInTalksWithWavesAndLeavesOnBothSides) {
  std::set<double> sides;
  // The cue picks the edge at random, so seeds are tried, each in a new room, until both edges
  // have come up. The check after the loop fails if twelve seeds give only one.
  for (std::uint64_t seed = 1; seed <= 12 && sides.size() < 2; ++seed) {
    SCOPED_TRACE(seed);
    PresenterTest p;
    // Seeded before the cue, which is what draws the side.
    p.e().rng().seed(seed);
    p.voice("long_line", 600);
    const ViewGlobals& v = view_globals();
    call_short_help_hand("long_line", p.c->id());
    shorts_bear& b = p.bear();
    ASSERT_TRUE(b.state == 0 || b.state == 2);
    BearRun r;
    // State 0 is the bear at the right edge and 2 the bear at the left; -1, checked further down,
    // is the hidden bear.
    r.side = b.state == 0 ? 1 : -1;
    sides.insert(r.side);
    EXPECT_DOUBLE_EQ(b.image_alpha, 1);
    EXPECT_DOUBLE_EQ(b.image_xscale, 1.75 * p.s() * r.side);
    // It starts 95 scaled units outside the edge of the view, upright, and comes in by turning.
    EXPECT_DOUBLE_EQ(b.x, r.side > 0 ? v.view_x + v.view_width + 95 * p.s() : v.view_x - 95 * p.s());
    EXPECT_DOUBLE_EQ(b.y, p.e().room()->height / 2.0 + 220 * p.s());
    const std::uint64_t cue = p.frame();

    BearRun in = run_bear(p, 60, r.side);
    // The lean grows by 5 degrees a frame: 5 after the first step and 45 after the ninth.
    for (int f = 0; f < 9; ++f) EXPECT_DOUBLE_EQ(in.angles[static_cast<std::size_t>(f)], r.side * 5 * (f + 1));
    EXPECT_DOUBLE_EQ(in.angles.back(), r.side * 45);
    ASSERT_GE(in.wave_frames.size(), 5u);
    // Arrival is in frame 9 and the first wave in frame 10. With 9 frames between them they come
    // at 10, 19, 28, 37, 46 and 55, which is why the 60 steps must show at least five.
    EXPECT_EQ(in.wave_frames[0] - cue, 10u) << "the first wave on arrival";
    for (std::size_t i = 1; i < in.wave_frames.size(); ++i) EXPECT_EQ(in.wave_frames[i] - in.wave_frames[i - 1], 9u);
    const double offsets[] = {-8, 8, 0};
    for (std::size_t i = 0; i < in.wave_angles.size(); ++i) {
      // The offsets go round in threes about 1.3 times the lean, which is 58.5 degrees. On the
      // right that gives 50.5, 66.5 and 58.5, and on the left the same with a minus.
      EXPECT_DOUBLE_EQ(in.wave_angles[i], offsets[i % 3] * r.side + r.side * 45 * 1.3);
    }
    ASSERT_FALSE(in.wave_life.empty());
    for (int n : in.wave_life) EXPECT_EQ(n, 14);

    // Set by hand in the controller's place, since the probe only notes timer 8 and would never
    // let the bear go.
    p.hand().talk_end_bear = true;
    std::size_t waves_before = 0;
    p.e().with<shorts_bear_soundwave>([&](shorts_bear_soundwave&) { ++waves_before; });
    BearRun out = run_bear(p, 30, r.side);
    // It sees the flag in its next step, then leaves in 9 frames.
    EXPECT_DOUBLE_EQ(out.angles[0], r.side * 45);
    // The lean is still 45 at index 0, 40 at index 1 and back to 0 at index 9.
    for (int f = 1; f <= 9; ++f) EXPECT_DOUBLE_EQ(out.angles[static_cast<std::size_t>(f)], r.side * 5 * (9 - f));
    EXPECT_FALSE(p.hand().talk_end_bear) << "the bear cleared it";
    EXPECT_EQ(b.state, -1);
    EXPECT_DOUBLE_EQ(b.image_alpha, 0);
    EXPECT_TRUE(out.wave_frames.empty()) << "no wave once it leaves";

    // A tap cue while it shows leaves it where it is.
    call_short_help_hand("long_line", p.c->id());
    // Three steps leave the bear at 15 degrees, partway in, so a cue that restarted or hid it
    // would change the values read here.
    p.t.step(3);
    const int state = b.state;
    const double x = b.x, angle = b.image_angle;
    p.voice("tap_line", 100);
    call_short_help_hand("tap_line", 100, 100);
    EXPECT_EQ(b.state, state);
    EXPECT_EQ(b.x, x);
    EXPECT_EQ(b.image_angle, angle);
  }
  EXPECT_EQ(sides.size(), 2u) << "both edges over the seeds";
}

TEST(ShortPresenter, NoBearWithTheVoiceOffNorInTheIntroductionScene) {
  {
    PresenterTest p;
    shell_globals().voice = 0;
    call_short_help_hand("x", p.c->id());
    call_short_help_hand("x", 10, 10);
    EXPECT_EQ(p.bear().state, -1);
    EXPECT_DOUBLE_EQ(p.bear().image_alpha, 0);
    // Put back before the second part, where the bear must stay hidden because of the scene and
    // not because of this setting.
    shell_globals().voice = 1;
  }
  SceneTest t;
  t.enter(7);
  call_short_help_hand("x", t.contr()->id());
  call_short_help_hand("x", 10, 10, 20, 20);
  EXPECT_EQ(t.e().first<shorts_bear>()->state, -1);
}

TEST(ShortPresenter, ADragCueGrabsSpeaksCarriesAndHides) {
  PresenterTest p;
  p.voice("drag_line", 400);
  short_hand_help& h = p.hand();
  const double x0 = 400, y0 = 300, x1 = 520, y1 = 300;
  // Four coordinates make a drag cue, from the first point to the second. The hand plays
  // action_2_0 to grab, then action_2_1 while it carries.
  call_short_help_hand("drag_line", x0, y0, x1, y1);
  EXPECT_EQ(short_get_anim(h), "action_2_0");
  EXPECT_DOUBLE_EQ(h.image_alpha, 1);
  EXPECT_FALSE(p.playing("drag_line")) << "the voice waits for the grab";
  ASSERT_TRUE(p.t.ads.game->step_until([&] { return short_get_anim(h) == "action_2_1"; }, 100));
  EXPECT_EQ(p.lines("snd_call = drag_line"), 1);
  EXPECT_TRUE(p.playing("drag_line"));
  std::vector<double> xs;
  // The limit of 40 makes a hand that never arrives fail the check below instead of looping
  // forever.
  while (xs.size() < 40 && !h.move_end) {
    p.t.step();
    xs.push_back(h.x);
  }
  ASSERT_TRUE(h.move_end);
  EXPECT_DOUBLE_EQ(h.x, x1);
  EXPECT_EQ(xs.size(), 20u) << "120 units at 6 a frame";
  // The final move is left out here; it is covered by the check that the hand lands on x1.
  for (std::size_t i = 1; i + 1 < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 6, 1e-9);
  const std::uint64_t ended = p.frame();
  ASSERT_TRUE(p.t.ads.game->step_until([&] { return h.image_alpha == 0; }, 40));
  EXPECT_EQ(p.frame() - ended, 10u);
  EXPECT_TRUE(p.playing("drag_line")) << "the hint voice plays on";
}

TEST(ShortPresenter, APressDuringADragStopsTheHandLetsGoAndCancelsTheHint) {
  PresenterTest p;
  p.voice("drag_line", 400);
  short_hand_help& h = p.hand();
  // Far longer than the steps before the press, so the -1 found later can only come from hiding
  // the hand and not from the alarm running out.
  p.c->alarm[10] = 500;
  call_short_help_hand("drag_line", 400, 300, 600, 300);
  ASSERT_TRUE(p.t.ads.game->step_until([&] { return short_get_anim(h) == "action_2_1"; }, 100));
  p.t.step(5);
  hide_short_help_hand();
  // Read after the call and before another step, so that any further slide would show.
  const double stopped = h.x;
  EXPECT_EQ(short_get_anim(h), "action_2_2");
  EXPECT_TRUE(p.c->first_press);
  EXPECT_EQ(p.c->alarm[10], -1);
  p.t.step(5);
  EXPECT_DOUBLE_EQ(h.x, stopped) << "it stops where it is";
  ASSERT_TRUE(p.t.ads.game->step_until([&] { return h.image_alpha == 0; }, 60));
  EXPECT_TRUE(p.playing("drag_line"));
  // The hand never reached its target, so the carry does not count as finished even after the hand
  // has faded.
  EXPECT_FALSE(h.move_end);
}

// --- answer buttons ---

struct AnswerTest : PresenterTest {
  explicit AnswerTest(double scale = 0) : PresenterTest(scale) {
    auto& g = static_cast<plat::RecordingGraphics&>(e().gfx());
    // The origin is the middle of the 100 by 100 image, so a tap at the point where a button was
    // created hits its centre.
    const int img = g.add_image("test_answer", 100, 100, 1, 50, 50);
    yes = make(img, 300, 400, true);
    no = make(img, 600, 400, false);
    other = e().create<btn>(800, 200, 0);
    other->sprite_index = img;
    t.step();
  }
  short_choice_btn* make(int img, double x, double y, bool correct) {
    auto* b = e().create<short_choice_btn>(x, y, -2);
    b->sprite_index = img;
    // This link is how the button's answer reaches the probe.
    b->par_id = c->id();
    b->correct = correct;
    return b;
  }
  // The release comes after the step, so one whole frame sees the finger down.
  void tap(double x, double y) {
    t.ads.game->press_room(0, x, y);
    t.step();
    t.ads.game->release_room(0, x, y);
  }
  short_choice_btn* yes = nullptr;
  short_choice_btn* no = nullptr;
  btn* other = nullptr;
};

TEST(ShortChoiceBtn, OnePressOneActionInTheEighthFrameAndTheOthersOff) {
  AnswerTest a;
  // A value unlike the 720 expected later, so the test can tell that the answer sets the alarm
  // again.
  a.c->alarm[10] = 100;
  a.tap(300, 400);
  const std::uint64_t pressed = a.frame() - 1;  // the frame that took the press
  EXPECT_EQ(a.c->answer_sounds, 1);
  EXPECT_TRUE(game_audio().is_playing(sound_named("snd_short_all_yes")));
  EXPECT_FALSE(game_audio().is_playing(sound_named("snd_click"))) << "the answer sound replaces the click";
  EXPECT_FALSE(a.no->mt_enable);
  EXPECT_FALSE(a.other->mt_enable);
  a.t.step();
  // The first press is still being played out, so this one must add neither a sound nor an answer.
  a.tap(300, 400);  // during the squash
  EXPECT_EQ(a.c->answer_sounds, 1);
  ASSERT_TRUE(a.t.ads.game->step_until([&] { return !a.c->answers.empty(); }, 20));
  ASSERT_EQ(a.c->answers.size(), 1u);
  EXPECT_EQ(a.c->answers[0].first, 0);
  EXPECT_EQ(a.c->answers[0].second - pressed, 8u);
  EXPECT_EQ(a.c->alarm[10], 12 * 60);
  EXPECT_TRUE(a.c->first_press);
  a.t.step(20);
  EXPECT_EQ(a.c->answers.size(), 1u);
  EXPECT_FALSE(a.yes->mt_enable);
  EXPECT_FALSE(a.no->mt_enable) << "off until the controller gives touch back";
  EXPECT_TRUE(a.other->mt_enable);
  EXPECT_DOUBLE_EQ(a.yes->image_xscale, a.s());

  // The other answer.
  a.yes->mt_enable = a.no->mt_enable = true;
  a.tap(600, 400);
  ASSERT_TRUE(a.t.ads.game->step_until([&] { return a.c->answers.size() == 2; }, 20));
  EXPECT_EQ(a.c->answers[1].first, 1);
}

// A plain btn locks nothing, unlike an answer button: the flags are read straight after its tap,
// and an answer tapped a few frames later still counts.
TEST(ShortChoiceBtn, AnotherButtonsSquashLeavesThemTouchable) {
  AnswerTest a;
  a.tap(800, 200);
  EXPECT_TRUE(a.yes->mt_enable);
  EXPECT_TRUE(a.no->mt_enable);
  a.t.step(3);
  a.tap(300, 400);
  EXPECT_EQ(a.c->answer_sounds, 1);
}

TEST(ShortChoiceBtn, TwoPulsesEndAtExactlyTheScaleAndTheSlideStops) {
  for (double s : {0.9, 1.25}) {
    SCOPED_TRACE(s);
    AnswerTest a(s);
    short_choice_btn& b = *a.yes;
    ASSERT_DOUBLE_EQ(b.image_xscale, s);
    b.help = true;
    b.cnt = 0;
    double top = 0;
    int tops = 0, frames = 0;
    double prev = s;
    while (b.help && frames < 200) {
      a.t.step();
      ++frames;
      top = std::max(top, b.image_xscale);
      // Counts a top only on the frame that reaches it, so a top held for several frames is not
      // counted twice.
      if (short_real_eq(b.image_xscale, s + 0.1) && !short_real_eq(prev, s + 0.1)) ++tops;
      prev = b.image_xscale;
    }
    EXPECT_FALSE(b.help);
    EXPECT_EQ(tops, 2);
    EXPECT_NEAR(top, s + 0.1, 1e-12);
    // Compared exactly, without a tolerance, so rounding left over from the small steps would
    // fail. The scale 0.9 has no exact binary form, which makes it the harder case.
    EXPECT_EQ(b.image_xscale, s);
    EXPECT_EQ(b.image_yscale, s);
    // Two pulses of 12 frames each make 24.
    EXPECT_EQ(frames, 2 * (7 + 5));

    b.game_finish = true;
    a.t.step(60);
    // The slide has to end 200 scaled units below the start, 180 at scale 0.9 and 250 at 1.25, and
    // stay there for the rest of the 60 steps.
    EXPECT_DOUBLE_EQ(b.y, b.ystart + 200 * s);
  }
}

// --- the drag base ---

TEST(ShortDrag, FollowsWithinTheStageAndOffTheRepeatTaskButton) {
  for (double s : {1.0, 1.25}) {
    SCOPED_TRACE(s);
    PresenterTest p(s);
    auto& g = static_cast<plat::RecordingGraphics&>(p.e().gfx());
    const int piece_img = g.add_image("test_piece", 100, 100, 1, 50, 50);
    const int button_img = g.add_image("test_repeat", 80, 80, 1, 40, 40);
    const ShortsGlobals& sg = shorts_globals();
    const double cx = sg.g_x, cy = sg.g_y;
    auto* rb = p.e().first<shorts_repeat_task_btn>();
    ASSERT_TRUE(rb);
    rb->sprite_index = button_img;
    rb->x = cx - 150;
    rb->y = cy;  // box cx-190..cx-110, cy-40..cy+40
    rb->image_xscale = rb->image_yscale = 1;
    auto* d = p.e().create<drag>(cx, cy + 100, 0);
    d->sprite_index = piece_img;
    p.t.step();
    p.t.ads.game->press_room(0, cx + 10, cy + 110);  // grab offset (-10, -10)
    p.t.step();
    ASSERT_TRUE(d->md);
    // The offset is the piece's place minus the finger's and is kept for the whole drag. A finger
    // at (60, 120) therefore puts the piece at (50, 110).
    EXPECT_DOUBLE_EQ(d->md_x, -10);
    EXPECT_DOUBLE_EQ(d->md_y, -10);

    struct Case {
      const char* what;
      double fx, fy;  // finger, from the centre
      double px, py;  // piece, from the centre
    };
    // The stage reaches 270 scaled units up from its centre and 320 down and to each side, less
    // half the piece, which is 50 at either scale. At 1.25 the limits are -287.5, 350 and 350.
    const double top = -270 * s + 50, bottom = 320 * s - 50, side = 320 * s - 50;
    const Case cases[] = {
        {"inside", 60, 120, 50, 110},
        {"too high", 0, -400 * s, -10, top},
        {"too low", 0, 400 * s, -10, bottom},
        {"too far left", -400 * s, 0, -side, -10},
        {"too far right", 400 * s, 60, side, 50},
        // Its right edge 5 past the button's left, its top 70 above the button's bottom.
        {"over the button, by its left", -225, -20, -235, -30 + 5},
        // Its top 6 above the button's bottom, its right far past the button's left.
        {"over the button, by its bottom", -140, 94, -150, 84 + 6},
    };
    // The finger stays down through all the cases, moving on from one to the next. Over the button
    // the piece is pushed down by the smaller overlap: 5 when only its right edge reaches in, 6
    // when only its top does.
    for (const Case& k : cases) {
      SCOPED_TRACE(k.what);
      p.t.ads.game->move_room(0, cx + k.fx, cy + k.fy);
      p.t.step();
      EXPECT_NEAR(d->x - cx, k.px, 1e-9);
      EXPECT_NEAR(d->y - cy, k.py, 1e-9);
    }
    // The last case leaves it just below the button.
    EXPECT_NEAR(d->y - 50, rb->y + 40, 1e-9);

    p.t.ads.game->release_room(0, cx + 60, cy + 120);
    p.t.step();
    EXPECT_FALSE(d->md);
    const double x = d->x, y = d->y;
    // A press by another finger, away from the piece, must not pick it up again.
    p.t.ads.game->press_room(1, cx - 200, cy + 200);
    p.t.step();
    EXPECT_EQ(d->x, x);
    EXPECT_EQ(d->y, y);
  }
}

}  // namespace

namespace {

// Places are taken from the stage's centre and divided by the scale: 125 / 1.25 is 100 and -50 /
// 1.25 is -40. The piece's own scale is divided too and keeps its sign, so a mirrored piece gives
// -1.
TEST(ShortDrag, TheAltKeyWritesThePlaceInStageUnits) {
  PresenterTest p(1.25);
  const ShortsGlobals& g = shorts_globals();
  auto* d = p.e().create<drag>(g.g_x + 125, g.g_y - 50, 0);
  d->image_xscale = -1.25;
  p.e().input().key_down(drag::kKeyLeftAlt);
  p.t.step();
  EXPECT_EQ(p.lines("X 100"), 1);
  EXPECT_EQ(p.lines("Y -40"), 1);
  EXPECT_EQ(p.lines("SCALE -1"), 1);
}

TEST(ShortTask, AnEightyUnitSquareInTheTargetColour) {
  PresenterTest p(1.25);
  auto& g = static_cast<plat::RecordingGraphics&>(p.e().gfx());
  p.e().create<short_task>(300, 200, 0);
  // Emptied so that only what the next frame draws is searched.
  g.calls.clear();
  p.t.step();
  // The square reaches 40 units each way from (300, 200), and the stage scale of 1.25 does not
  // enlarge it.
  EXPECT_NE(std::find(g.calls.begin(), g.calls.end(), "draw_rect 260 160 340 240"), g.calls.end());
}

}  // namespace
