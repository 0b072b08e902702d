// The scene controller every short runs on, in the real scene rooms with the bare
// controllers and voice files of known lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "services/ads/win_end.h"
#include "shell/globals.h"
#include "shell/sound/fsnd.h"
#include "shell/sound/snd.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_panel_btns.h"
#include "shorts/core/shorts_repeat_task_btn.h"
#include "shorts/core/shorts_store.h"
#include "shorts/scenes/collect/collect.h"
#include "shorts/scenes/drag_place/drag_place.h"
#include "tests/shorts/core/ogg_voice.h"
#include "tests/shorts/core/scene_fixture.h"

namespace {

using shorts_test::SceneTest;
using shorts_test::replace_contr;

// The introduction's 45 frames end inside the first 60-frame loop, so the task is expected 60
// frames after the introduction starts, not 45. A kIntro above kLoop would no longer fit the gaps
// checked below.
constexpr int kIntro = 45;  // frames of the introduction line
constexpr int kLoop = 60;   // the hand's talking loop: the controller hears of the line at its end
constexpr int kTask = 90;   // frames of the task line

// Deriving from win_end makes a check for a running exit transition succeed, while the empty
// handlers keep the base class's steps, timers and room handling from running. The room stays put,
// and a test can look at the refusal itself.
class still_win_end : public win_end {
  OBJECT(still_win_end, win_end)

 public:
  void on_create() override {}
  void on_step() override {}
  void on_timer(int) override {}
  void on_animation_end() override {}
  void on_room_start() override {}
  void on_destroy() override {}
};

// Scene 3's controller with the one hook a test can see.
class probe_3_contr : public short_3_contr {
  OBJECT(probe_3_contr, short_3_contr)

 public:
  // Keeps the values of the last call and does not pass the call on to the base class. A second
  // call later in the scene would move touch_at and fail the frame check in the variant A test.
  void set_pieces_touch(bool on) override {
    touch_at = plat::eng().frame_number();
    touch_on = on;
  }
  std::uint64_t touch_at = 0;
  bool touch_on = false;
};

// Controllers whose bar counts what the test says.
struct BarProbe {
  double done = 0;
};
// Builds a probe on top of scene N's own controller: the row and the easing stay the scene's,
// while bar_count() returns whatever the test put in done. step() makes step_bar() callable from
// outside, so the bar can advance a frame at a time without stepping the engine.
#define BAR_PROBE(N)                                                   \
  class bar_probe_##N : public short_##N##_contr, public BarProbe {     \
    OBJECT(bar_probe_##N, short_##N##_contr)                           \
                                                                       \
   public:                                                             \
    double bar_count() const override { return done; }                 \
    void step() { step_bar(); }                                        \
  };
BAR_PROBE(12)
BAR_PROBE(4)
#undef BAR_PROBE

// The voices of a scene, written as files of the language in force.
void write_voices(SceneTest& t, const short_contr& c) {
  // The file names come from the controller, so the scene must be entered first, and the files
  // must be in place before the introduction starts. Their known lengths are what lets the tests
  // demand exact frame gaps.
  t.ads.game->write_file("en/" + c.intro_voice() + ".ogg", shorts_test::ogg_voice(kIntro));
  // An empty name marks a scene without a task line, such as scene 5; without the check a file
  // named just en/.ogg would be written.
  if (!c.task_voice().empty()) t.ads.game->write_file("en/" + c.task_voice() + ".ogg", shorts_test::ogg_voice(kTask));
}

// The frame each thing was first seen in, while stepping.
struct Timeline {
  // A missing key means the thing was not seen. gap() reads with at(), which throws for such a
  // key.
  std::map<std::string, std::uint64_t> at;
  void see(const std::string& what, bool now, plat::Engine& e) {
    // The count check keeps the first frame: a condition that stays true, or turns true again,
    // leaves the stored number alone.
    if (now && !at.count(what)) at[what] = e.frame_number();
  }
  long long gap(const std::string& a, const std::string& b) const {
    // Frame numbers are unsigned, so both are made signed before subtracting: with a at 10 and b
    // at 7 the gap is -3 instead of a huge number.
    return static_cast<long long>(at.at(b)) - static_cast<long long>(at.at(a));
  }
};

// The hand has let the bear go, or it is already on its way out.
bool bear_leaves(plat::Engine& e) {
  const shorts_bear* b = e.first<shorts_bear>();
  const short_hand_help* h = e.first<short_hand_help>();
  return (h && h->talk_end_bear) || (b && (b->state == 1 || b->state == 3));
}

// Gives null when no sound of that name exists; with several, the last one visited is returned.
// The tests use the result just for presence, since the pointer would dangle once the sound is
// destroyed.
fsnd* line(plat::Engine& e, const std::string& name) {
  fsnd* f = nullptr;
  e.with<fsnd>([&](fsnd& s) {
    if (s.name == name) f = &s;
  });
  return f;
}

TEST(ShortContract, VariantATellsTheTaskArmsTheHintAndShowsTheButtonAfterTheTask) {
  SceneTest t;
  t.enter(3);
  // The controller is swapped before the loop's first step, so the probe lives through the
  // sequence from the opening on, and the voices are then written under the names it gives.
  auto* c = replace_contr<probe_3_contr>(t);
  write_voices(t, *c);
  plat::Engine& e = t.e();
  auto* btn = e.first<shorts_repeat_task_btn>();
  auto* hand = e.first<short_hand_help>();
  ASSERT_TRUE(btn && hand);
  Timeline tl;
  int hints = 0;
  std::uint64_t second_hint = 0;
  // Long enough for two hints: after the opening come 1 + 60 frames to the task, 720 to the first
  // hint and 840 to the second, 1621 in sum.
  for (int f = 0; f < 2500; ++f) {
    t.step();
    tl.see("open", short_get_anim(*t.shutters()) == "idle_open", e);
    tl.see("intro", line(e, c->intro_voice()) != nullptr, e);
    tl.see("task", line(e, c->task_voice()) != nullptr, e);
    tl.see("armed", c->alarm[10] > 0, e);
    tl.see("bear_free", bear_leaves(e), e);
    tl.see("button", btn->intro_fin, e);
    if (hand->state == 2 && hand->help_snd == c->hint_voice()) {  // scene 3's hint is a drag cue
      ++hints;
      if (hints == 1) tl.see("hint", true, e);
      if (hints == 2) second_hint = e.frame_number();
      // Puts the hand back to rest. Left in state 2, the same hint would be counted again in the
      // next frame, and second_hint would lie one frame after the first.
      hand->state = 0;
    }
  }
  // The keys are open, intro, task, armed, bear_free, button and hint. The assertion ends the test
  // here if one of them was not seen, before gap() could throw.
  ASSERT_EQ(tl.at.size(), 7u);
  EXPECT_EQ(tl.gap("open", "intro"), 1);
  // The line, then the hand hands over a frame later.
  EXPECT_EQ(tl.gap("intro", "task"), kLoop);
  // In the frame the task starts (the frame count moves on at the frame's end).
  EXPECT_EQ(static_cast<long long>(c->touch_at) + 1, static_cast<long long>(tl.at["task"]));
  EXPECT_TRUE(c->touch_on);
  EXPECT_EQ(tl.gap("task", "armed"), 0);
  EXPECT_EQ(tl.gap("task", "hint"), 12 * 60);
  // The second wait is longer than the first, 840 frames against 720, and runs from hint to hint
  // rather than from the task.
  EXPECT_EQ(static_cast<long long>(second_hint - tl.at["hint"]), 14 * 60);
  EXPECT_EQ(tl.gap("task", "button"), kTask);
  EXPECT_EQ(tl.gap("task", "bear_free"), kTask);
  EXPECT_DOUBLE_EQ(btn->image_alpha, 1);
}

TEST(ShortContract, VariantBShowsTheButtonAtOnceAndHintsAfterTenSeconds) {
  SceneTest t;
  t.enter(5);
  short_contr* c = t.contr();
  write_voices(t, *c);
  // This variant has no task line. With nothing left to say after the introduction, the arming,
  // the button and the bear's release are expected in one and the same frame.
  ASSERT_TRUE(c->task_voice().empty());
  plat::Engine& e = t.e();
  auto* btn = e.first<shorts_repeat_task_btn>();
  auto* hand = e.first<short_hand_help>();
  Timeline tl;
  for (int f = 0; f < 1000; ++f) {
    t.step();
    tl.see("intro", line(e, c->intro_voice()) != nullptr, e);
    tl.see("armed", c->alarm[10] > 0, e);
    tl.see("button", btn->intro_fin, e);
    tl.see("bear_free", bear_leaves(e), e);
    tl.see("hint", hand->state == 2, e);  // scene 5's hint is a drag cue
  }
  EXPECT_EQ(tl.gap("intro", "armed"), kLoop);
  EXPECT_EQ(tl.gap("armed", "button"), 0);
  EXPECT_EQ(tl.gap("armed", "bear_free"), 0);
  EXPECT_EQ(tl.gap("armed", "hint"), 10 * 60);
  EXPECT_EQ(hand->help_snd, "shorts_g5_p2_" + shorts_globals().short_color_name);
}

TEST(ShortContract, AReplayReportsNoEntryAndAnEarlyTouchLeavesNoHint) {
  SceneTest t;
  // Set before the room is entered, because an ordinary entry has sent its report by the time
  // enter() returns. The empty list below shows that a replay sends none.
  shorts_globals().is_game_restart = true;
  t.enter(3);
  short_contr* c = t.contr();
  write_voices(t, *c);
  EXPECT_TRUE(t.ab_reports().empty());
  t.open();
  t.step(5);  // the introduction plays
  // Acts as a touch while the introduction is still speaking. It is remembered in first_press; the
  // task line must still come, but the hint must stay unarmed.
  hide_short_help_hand();
  EXPECT_TRUE(c->first_press);
  ASSERT_TRUE(t.ads.game->step_until([&] { return line(t.e(), c->task_voice()) != nullptr; }, 200));
  // 1200 frames, well past the 720 after which an armed hint would have come.
  t.step(20 * 60);
  EXPECT_EQ(c->alarm[10], -1);
  EXPECT_EQ(t.e().first<short_hand_help>()->state, 0) << "no hint came";
}

TEST(ShortContract, WithTheVoiceOffTheHintIsArmedOnceTheTalkingCueHasPassed) {
  SceneTest t;
  shell_globals().voice = 0;
  t.enter(3);
  short_contr* c = t.contr();
  write_voices(t, *c);
  t.open();
  const std::uint64_t opened = t.e().frame_number();
  ASSERT_TRUE(t.ads.game->step_until([&] { return c->alarm[10] > 0; }, kLoop + 10));
  // With the voice on, scene 3 arms the hint 61 frames after the opening (1 + 60). The silent path
  // has to keep that pace, with at most 63 frames allowed.
  EXPECT_LE(t.e().frame_number() - opened, static_cast<std::uint64_t>(kLoop + 3));
  EXPECT_FALSE(t.e().exists<fsnd>());
  EXPECT_TRUE(t.e().first<shorts_repeat_task_btn>()->intro_fin);
}

TEST(ShortContract, TheFinishUpdatesOncePraisesAndLowersTheBar) {
  SceneTest t;
  t.enter(3);
  short_contr* c = t.contr();
  t.open();
  ASSERT_TRUE(t.ads.game->step_until([&] { return c->alarm[10] > 0; }, 4000));  // after the shipped intro voice
  const std::size_t entry = static_cast<std::size_t>(shorts_entry_index(shorts_globals().short_color));
  auto progress = [&] { return shorts_colors()[entry][color_entry::col_learn_prog].get<double>(); };
  const double before = progress();
  c->user_event(2);
  const double after = progress();
  EXPECT_NE(after, before);
  EXPECT_TRUE(c->finish_g);
  EXPECT_TRUE(t.e().first<shorts_panel_btns>()->game_finish);
  c->user_event(2);
  EXPECT_EQ(progress(), after) << "a second finish changes nothing";

  // After the finish the idle hint neither fires nor comes back.
  c->alarm[10] = 1;
  // The alarm set to 1 runs out in the first of these steps; the others would show a hint that
  // came late or an alarm that was set again.
  t.step(3);
  EXPECT_EQ(c->alarm[10], -1);
  EXPECT_EQ(t.e().first<short_hand_help>()->state, 0);
}

TEST(ShortContract, TheFinishDoesNothingWhileTheExitTransitionRuns) {
  SceneTest t;
  t.enter(3);
  short_contr* c = t.contr();
  t.open();
  const std::size_t entry = static_cast<std::size_t>(shorts_entry_index(shorts_globals().short_color));
  const double before = shorts_colors()[entry][color_entry::col_learn_prog].get<double>();
  t.e().create<still_win_end>(0, 0, 0);
  c->user_event(2);
  EXPECT_FALSE(c->finish_g);
  EXPECT_FALSE(t.e().first<shorts_panel_btns>()->game_finish);
  EXPECT_EQ(shorts_colors()[entry][color_entry::col_learn_prog].get<double>(), before);
  EXPECT_FALSE(t.e().exists<fsnd>());
}

TEST(ShortContract, ThePraiseFollowsTheScenesRule) {
  struct Case {
    int scene;
    double f_koef;
    int right_stages;
    bool praised;  // 1 to 4; else 5
  };
  SceneTest t;
  // Each pair sits on both sides of a scene's rule. Scene 3 needs an f_koef above 0, scene 1
  // praises even at 0, scene 11 wants 9 right stages and turns down 8 although f_koef is 1, and
  // scene 12 turns down 0.5.
  for (const Case& k : {Case{3, 0.7, 0, true}, Case{3, 0, 0, false}, Case{1, 0, 0, true}, Case{11, 1, 9, true},
                        Case{11, 1, 8, false}, Case{12, 1, 0, true}, Case{12, 0.5, 0, false},
                        Case{19, 1.3, 0, true}, Case{19, 0, 0, false}}) {
    SCOPED_TRACE(k.scene);
    t.enter(k.scene);
    short_contr* c = t.contr();
    c->f_koef = k.f_koef;
    c->correct_answ_cnt = k.right_stages;
    // Asked twelve times, since the praised result may be one of four names and a single answer
    // would show little.
    for (int n = 0; n < 12; ++n) {
      const std::string v = c->praise_voice();
      if (k.praised) {
        // The comparison goes by text, so shorts_inspiration_10 would also sort between _1 and _4.
        // The length of 20, which is 19 characters and one digit, shuts it out.
        EXPECT_TRUE(v >= "shorts_inspiration_1" && v <= "shorts_inspiration_4" && v.size() == 20) << v;
      } else {
        EXPECT_EQ(v, "shorts_inspiration_5");
      }
    }
  }
  t.enter(0);
  EXPECT_EQ(t.contr()->praise_voice(), "");
  // The finish plays it.
  t.enter(3);
  t.open();
  t.contr()->user_event(2);
  bool praised = false;
  t.e().with<fsnd>([&](fsnd& f) { praised = praised || f.name.rfind("shorts_inspiration_", 0) == 0; });
  EXPECT_TRUE(praised);
}

// targets is indexed by the count done, with the empty bar at 0, so it holds one entry more than
// the goal: three entries for scene 12's goal of 2. The probe is stepped directly, which leaves
// the engine's frames out of the sums.
template <class Probe>
void check_bar(SceneTest& t, int scene, const std::vector<double>& targets) {
  t.enter(scene);
  auto* p = t.e().create<Probe>(512, 287.5, 0);
  const int goal = static_cast<int>(targets.size()) - 1;
  ASSERT_EQ(p->row().bar_goal, goal);
  for (int done = 0; done <= goal; ++done) {
    SCOPED_TRACE(done);
    const double shown = p->temp_progr;
    p->done = done;
    p->step();
    EXPECT_NEAR(p->progr, targets[static_cast<std::size_t>(done)], 1e-9);
    EXPECT_EQ(p->temp_progr, shown) << "the first frame moves nothing";
    // The first step merely takes up the new target, so these nine make ten in all and the bar is
    // still short of it. The eleventh must land without a rounding remainder, hence the exact
    // comparison after it.
    for (int f = 2; f <= 10; ++f) p->step();
    // Skipped for 0, where the target is the empty bar it already shows.
    if (done > 0) EXPECT_NE(p->temp_progr, p->progr);
    p->step();
    EXPECT_EQ(p->temp_progr, p->progr) << "exactly on the eleventh frame";
  }
  // A change halfway restarts from the shown value.
  p->done = 0;
  // Six of the eleven steps, so the bar is caught on its way from full to empty.
  for (int f = 0; f < 6; ++f) p->step();
  const double halfway = p->temp_progr;
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 1);
  p->done = 1;
  p->step();
  EXPECT_EQ(p->temp_progr, halfway);
  p->step();
  // The new ease starts from the value shown and its second step covers a tenth of the way. From
  // 0.5 towards scene 12's 0.49 that would be 0.5 - 0.001 = 0.499.
  EXPECT_NEAR(p->temp_progr, halfway + (p->progr - halfway) * 0.1, 1e-12);
}

TEST(ShortContract, TheBarEasesToEachTargetAndLandsOnItExactly) {
  SceneTest t;
  // The targets are not equal shares of the goal: one of two gives 0.49, and scene 4 climbs by
  // 0.15 from 0.19 to 0.79 before it goes to 1.
  check_bar<bar_probe_12>(t, 12, {0, 0.49, 1});
  check_bar<bar_probe_4>(t, 4, {0, 0.19, 0.34, 0.49, 0.64, 0.79, 1});
}

TEST(ShortContract, TheBackdropAndTheBarAreDrawnAroundTheStageCentre) {
  SceneTest t;
  auto& g = static_cast<plat::RecordingGraphics&>(t.e().gfx());
  // The images are registered before the room is entered, because the controller takes s_wid and
  // s_hei from spr_bar_0's size.
  g.add_image("spr_bar_1", 300, 34, 1, 150, 17);
  g.add_image("spr_bar_0", 280, 20, 1, 140, 10);
  const double s = shorts_globals().g_scale;
  auto drawn = [&](const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& c : g.calls) {
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
  };
  auto num = [](double v) {
    std::ostringstream o;
    o << v;
    return o.str();
  };
  t.enter(12);
  t.contr()->visible = false;  // the probe below draws in its place
  auto* p = t.e().create<bar_probe_12>(512, 287.5, 0);
  EXPECT_EQ(p->s_wid, 280);
  EXPECT_EQ(p->s_hei, 20);
  p->done = 2;
  // One step more than the eleven the ease needs, so the full bar is what gets drawn.
  t.step(12);
  EXPECT_EQ(p->temp_progr, 1);
  EXPECT_EQ(drawn("draw_image spr_bar_1"),
            (std::vector<std::string>{"draw_image spr_bar_1 0 " + num(512 + 50 * s) + " " + num(287.5 - 290 * s)}));
  // A part is placed by its top left corner, so the image's origin of 140 and 10 is subtracted
  // here and not for spr_bar_1. With s at 1 the frame would be at 562, -2.5 and the part at 422,
  // -12.5.
  EXPECT_EQ(drawn("draw_image_part spr_bar_0"),
            (std::vector<std::string>{"draw_image_part spr_bar_0 0 " + num(512 - 140 + 50 * s) + " " +
                                      num(287.5 - 290 * s - 10)}));

  t.enter(3);
  t.step();
  const std::string bg = g.image_name(t.contr()->bg_image);
  EXPECT_EQ(drawn("draw_image " + bg), (std::vector<std::string>{"draw_image " + bg + " 0 512 287.5"}));
}

TEST(ShortContract, SceneNineteenLearnsItsSecondColourToo) {
  SceneTest t;
  t.enter(19);
  ShortsGlobals& g = shorts_globals();
  g.short_second_color = get_second_col(g.short_color);
  const std::size_t second = static_cast<std::size_t>(shorts_entry_index(g.short_second_color));
  const double before = shorts_colors()[second][color_entry::col_learn_prog].get<double>();
  t.contr()->user_event(2);
  EXPECT_NE(shorts_colors()[second][color_entry::col_learn_prog].get<double>(), before);
}

TEST(ShortContract, EveryRoomNamesItsSceneLoadsItsBackdropPosesTheHandAndPlaysItsLoop) {
  SceneTest t;
  plat::Audio& audio = game_audio();
  const int music = sound_named("snd_shorts_music");
  ASSERT_NE(music, -1);
  const double s = shorts_globals().g_scale;
  for (int scene = 0; scene < 20; ++scene) {
    SCOPED_TRACE(scene);
    // Makes sure the music is running before each scene, so that the check after the room end
    // means something on every pass.
    if (!audio.is_playing(music)) audio.play(music, 1, true);
    // The count before entering is the index of the first report this entry adds.
    const std::size_t reports = t.ab_reports().size();
    t.enter(scene);
    short_contr* c = t.contr();
    const ShortSceneRow& row = short_scene_row(scene);
    EXPECT_EQ(c->scene(), scene);
    EXPECT_EQ(c->name, row.name);
    const std::vector<std::string> r = t.ab_reports();
    ASSERT_GE(r.size(), reports + 1);
    EXPECT_EQ(r[reports], R"({"shorts":{"game_dumps":{")" + row.name + R"(":"enter"}}})");
    if (!row.background.empty()) {
      EXPECT_EQ(row.background, "shorts/short_" + std::to_string(row.asset) + "/short_bg.png");
      EXPECT_GE(c->bg_image, 0);
      EXPECT_NE(c->bg_image, t.e().gfx().gear()) << "the stand-in is there";
      // The default of -1 cannot equal bg_image, which was just found to be 0 or more, so a
      // missing key fails here.
      EXPECT_EQ(plat::map_number(t.e().vars(), row.background_key(), -1), c->bg_image);
    }
    auto* hand = t.e().first<short_hand_help>();
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->creator, c->id());
    EXPECT_DOUBLE_EQ(hand->image_xscale, row.hand_xscale * s);
    EXPECT_DOUBLE_EQ(hand->image_yscale, row.hand_yscale * s);
    EXPECT_DOUBLE_EQ(hand->image_angle, row.hand_angle);
    EXPECT_EQ(hand->depth, -1000);
    auto* bear = t.e().first<shorts_bear>();
    ASSERT_TRUE(bear);
    EXPECT_EQ(bear->state, -1);
    EXPECT_EQ(bear->image_alpha, 0);
    if (!row.ambient.empty()) {
      const int loop = sound_named(row.ambient);
      ASSERT_NE(loop, -1) << row.ambient;
      EXPECT_TRUE(audio.is_playing(loop));
      t.ads.go("room_menu_old");
      EXPECT_FALSE(audio.is_playing(loop)) << "the room end stopped it";
      EXPECT_TRUE(audio.is_playing(music)) << "the music plays on";
    }
  }
}

TEST(ShortContract, TheRowsColoursListsAndAssetNumbers) {
  SceneTest t;
  // Indexed by scene number. The two numberings part at scene 7, whose files carry the number 8.
  const int assets[20] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 13, 14, 17, 19, 26, 29, 38, 43, 46, 50, 53};
  int with_bar = 0, with_loop = 0, with_bg = 0;
  for (int n = 0; n < 20; ++n) {
    const ShortSceneRow& r = short_scene_row(n);
    EXPECT_EQ(r.asset, assets[n]);
    EXPECT_EQ(r.first_hint, r.task_voice_variant ? 720 : 600);
    EXPECT_EQ(r.task.empty(), !r.task_voice_variant) << n;
    EXPECT_EQ(r.intro.with("red", 2).rfind("shorts_g" + std::to_string(r.asset) + "_", 0), 0u) << n;
    // Each comparison adds 0 or 1, so the sums count the rows that have the feature.
    with_bar += r.bar_goal > 0;
    with_loop += !r.ambient.empty();
    with_bg += !r.background.empty();
  }
  EXPECT_EQ(with_bar, 8);
  EXPECT_EQ(with_loop, 11);
  EXPECT_EQ(with_bg, 8);
  // The three samples differ in what with() fills in: this one takes the colour, scene 19's takes
  // none, and scene 7's takes it without a number.
  EXPECT_EQ(short_scene_row(0).hint.with("red"), "shorts_g0_p1_red_2");
  EXPECT_EQ(short_scene_row(19).intro.with("red", 3), "shorts_g53_p3_1");
  EXPECT_EQ(short_scene_row(7).intro.with("red"), "shorts_g8_p2_red");

  struct Case {
    int scene;
    std::size_t size;
    int targets;
  };
  for (const Case& k : {Case{0, 5, 2}, Case{1, 7, 3}, Case{8, 19, 6}, Case{19, 3, 1}}) {
    SCOPED_TRACE(k.scene);
    // The second colour has to stand before enter(), as the controller has built its list by the
    // time that returns. Scene 19's list must leave this colour out.
    shorts_globals().short_second_color = k.scene == 19 ? get_second_col(shorts_globals().short_color) : kNoColour;
    t.enter(k.scene);
    short_contr* c = t.contr();
    EXPECT_EQ(c->colors_list.size(), k.size);
    EXPECT_EQ(std::count(c->colors_list.begin(), c->colors_list.end(), shorts_globals().short_color), k.targets);
    if (k.scene == 0) {
      // Two of the five entries are the target, and they may not both fall in the last two places.
      EXPECT_GE(std::count(c->colors_list.begin(), c->colors_list.begin() + 3, shorts_globals().short_color), 1);
    }
    if (k.scene == 19) {
      EXPECT_EQ(std::count(c->colors_list.begin(), c->colors_list.end(), shorts_globals().short_second_color), 0);
    }
  }
  t.enter(7);
  EXPECT_TRUE(t.contr()->colors_list.empty());
}

}  // namespace
