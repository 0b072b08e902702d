// Sound lists, the colour-name voice, the sound overlay and the logo sound.
#include <algorithm>

#include "platform/runtime/graphics.h"
#include "shell/sound/play_list.h"
#include "shell/sound/player.h"
#include "shell/sound/snd_visualizer.h"
#include "tests/shell/sound/sound_fixture.h"

namespace sound_test {
namespace {

// runs collects the frame of every call of the follow-up, so its size shows how often it ran,
// while got keeps only the values of the latest call.
class ListTest : public SoundTest {
 protected:
  // The follow-up records when it ran and with what.
  ListScript recorder() {
    return [this](const std::vector<plat::Value>& args) {
      runs.push_back(frame());
      got = args;
    };
  }
  std::vector<std::uint64_t> runs;
  std::vector<plat::Value> got;
};

TEST_F(ListTest, SoundsPlayBackToBackAndTheFollowUpComesOneFrameAfterTheLast) {
  const std::vector<std::string> names = {"snd_click", "gc_drag_start", "snd_bear_clap1"};
  std::vector<int> sounds;
  for (const auto& n : names) sounds.push_back(sound_named(n));
  play_list(sounds, recorder(), std::vector<plat::Value>{1.0, std::string("two")});

  std::vector<std::string> heard;
  std::uint64_t first_silent = 0;  // the first frame without the last sound
  // The loop stops as soon as the follow-up has run. Names are noted only when they differ from
  // the one before, so the frames of one sound collapse into a single entry, and the assertion
  // allows no two sounds at the same time.
  for (int i = 0; i < 120 && runs.empty(); ++i) {
    game.step();
    int playing = 0;
    for (const auto& n : names) {
      if (!asset_playing(n)) continue;
      ++playing;
      if (heard.empty() || heard.back() != n) heard.push_back(n);
    }
    ASSERT_LE(playing, 1) << "frame " << i;
    // Overwritten in each frame in which the last sound is heard, so the final value is the first
    // silent frame. If it is last heard in frame 50, that is 51 and the follow-up has to run in
    // 52.
    if (asset_playing(names.back())) first_silent = frame() + 1;
  }
  EXPECT_EQ(heard, names);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], first_silent + 1);
  EXPECT_EQ(got, (std::vector<plat::Value>{1.0, std::string("two")}));
  EXPECT_FALSE(game.engine().exists<player>());
}

// German has files for red and blue but none for green, so the list must pass over the middle
// entry without stopping or ending early.
TEST_F(ListTest, ASoundWithoutAFileIsSkippedInOneFrame) {
  shell_globals().current_mod = "de";
  game.write_file("de/gc_red.wav", wav({.frames = 600}));  // 0.1 s
  game.write_file("de/gc_blue.wav", wav({.frames = 600}));
  player* p = play_list({sound_named("en_gc_red"), sound_named("en_gc_green"), sound_named("en_gc_blue")},
                        recorder());
  // The voice the player holds after each frame, runs of equal handles collapsed.
  std::vector<std::pair<int, int>> held;  // handle, frames
  for (int i = 0; i < 120; ++i) {
    game.step();
    // This check must stay before the reads of p: the player is removed once its list has
    // finished, so p is not to be used after the follow-up has run.
    if (!runs.empty()) break;
    // Equal handles in a row are counted together: two real voices with a single frame of no sound
    // between them make three entries.
    if (held.empty() || held.back().first != p->playing) held.emplace_back(p->playing, 0);
    ++held.back().second;
  }
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(held.size(), 3u);
  EXPECT_NE(held[0].first, plat::kNoSound);
  EXPECT_EQ(held[1], std::make_pair(plat::kNoSound, 1));  // green: nothing in "de"
  EXPECT_NE(held[2].first, plat::kNoSound);
}

TEST_F(ListTest, AStalledSoundEndsTheListTwoSecondsAfterTheSample) {
  const std::uint64_t from = frame();
  player* p = play_list({sound_named("snd_music"), sound_named("snd_click")}, recorder());
  game.step();  // the music starts in this frame's step
  const int music = p->playing;
  // The paused music neither ends nor moves on, so the list can only finish by giving up on it.
  audio().pause(music);
  // The sample is taken in the tenth step, compared ten frames later.
  const std::uint64_t compared = from + 9 + 10;
  game.step_until([&] { return !runs.empty(); }, 400);
  ASSERT_EQ(runs.size(), 1u);
  // The give-up timer is armed inside the timer phase, which counts it down at once.
  EXPECT_NEAR(static_cast<double>(runs[0]), static_cast<double>(compared + 2 * plat::kFps), 1);
  EXPECT_FALSE(asset_playing("snd_click"));  // left over
  EXPECT_TRUE(audio().is_playing(music));  // not stopped
}

// With the voice off no entry has a sound to wait for, so three of them are used up in three
// frames and the follow-up still runs, once. A caller that relies on it is not left waiting.
TEST_F(ListTest, WithTheVoiceOffTheListRunsOutOneSoundPerFrame) {
  shell_globals().voice = 0;
  const std::uint64_t from = frame();
  play_list({sound_named("snd_click"), sound_named("snd_click"), sound_named("snd_click")}, recorder());
  game.step(10);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], from + 4);
}

TEST(ExecuteList, PassesUpToFiveValues) {
  int calls = 0;
  // 99 is a size no row passes, so it is still there when the script was not called. Absent and
  // empty arguments both lead to a call without values, five are passed on, and six prevent the
  // call.
  std::size_t seen = 99;
  const ListScript script = [&](const std::vector<plat::Value>& a) {
    ++calls;
    seen = a.size();
  };
  struct Row {
    std::optional<std::vector<plat::Value>> args;
    int calls;
    std::size_t seen;
  };
  const Row rows[] = {
      {std::nullopt, 1, 0},
      {std::vector<plat::Value>{}, 1, 0},
      {std::vector<plat::Value>(5, 1.0), 1, 5},
      {std::vector<plat::Value>(6, 1.0), 0, 99},
  };
  for (const Row& r : rows) {
    calls = 0;
    seen = 99;
    execute_list(script, r.args);
    EXPECT_EQ(calls, r.calls);
    EXPECT_EQ(seen, r.seen);
  }
  // Calling an empty std::function would throw, so reaching the end of the test shows that
  // execute_list checks for one.
  execute_list({}, std::vector<plat::Value>{1.0});  // no routine: nothing
}

TEST_F(ListTest, ColourNameInterruptsAtGainTwo) {
  const int before = snd("en_gc_red");
  struct Row {
    int row;
    const char* clip;
  };
  // Rows 3, 5 and 13 pick their own clip, and -1 falls back to white. The red line started above
  // must be cut off by the first of them.
  for (const Row& r : {Row{3, "en_gc_blue"}, Row{5, "en_gc_grey"}, Row{13, "en_gc_white"}, Row{-1, "en_gc_white"}}) {
    SCOPED_TRACE(r.row);
    const int v = play_color_name(r.row);
    ASSERT_NE(v, plat::kNoSound);
    EXPECT_TRUE(asset_playing(r.clip));
    EXPECT_DOUBLE_EQ(audio().gain(v), 2);
    // The last two rows use the same clip, so a voice left over from one could satisfy the check
    // of the next.
    audio().stop(v);
  }
  EXPECT_FALSE(audio().is_playing(before));
}

TEST_F(ListTest, OverlayListsLabelsForTheirTime) {
  snd_visualizer* vis = game.engine().create<snd_visualizer>(0, 0, 0);
  shell_globals().music = 0;
  // The labels cover the ways an entry can end: with its sound, by removal or by its own frame
  // count. Since they run side by side, the steps below add up: 4, then 5, then 20 frames.
  snd("snd_click", false, false, false, "click");  // 20 frames
  snd_vis_add("held", 1.0);                         // until removed
  snd_vis_add("timed", 1.0, 4);                     // 5 frames
  snd_vis_add("snd_msc_loop");                      // music off: not listed
  auto labels = [&] {
    std::vector<std::string> out;
    for (const auto& e : vis->arr_s) out.push_back(e.label);
    return out;
  };
  EXPECT_EQ(labels(), (std::vector<std::string>{"click", "held", "timed"}));
  game.step(4);
  EXPECT_EQ(labels(), (std::vector<std::string>{"click", "held", "timed"}));
  // The fifth frame uses up the count of 4, and only the timed entry goes.
  game.step();
  EXPECT_EQ(labels(), (std::vector<std::string>{"click", "held"}));

  auto* rec = dynamic_cast<plat::RecordingGraphics*>(&game.engine().gfx());
  ASSERT_NE(rec, nullptr);
  const auto has = [&](const std::string& call) {
    return std::find(rec->calls.begin(), rec->calls.end(), call) != rec->calls.end();
  };
  // Entries are drawn one below the other, 24 apart, with different prefixes for the played sound
  // and the hand-added label. The rectangle is as wide as its text plus 10, so its expected width
  // is measured and not written out.
  EXPECT_TRUE(has("draw_text font1 10 400 S: click"));
  EXPECT_TRUE(has("draw_text font1 10 424 R: held"));
  const double w = rec->text_width("S: click") + 10;
  EXPECT_TRUE(has("draw_rect 9 389 " + plat::num_text(w) + " 411"));

  // Together with the five steps before, this reaches the 20 frames of the click, and only the
  // entry without a time limit is left.
  game.step(15);
  EXPECT_EQ(labels(), (std::vector<std::string>{"held"}));
  // The label is added while it is already listed; a single removal must still leave nothing
  // behind.
  snd_vis_add("held", 1.0);
  snd_vis_del("held");
  EXPECT_TRUE(vis->arr_s.empty());
  snd_vis_add("held", 1.0);
  vis->persistent = true;  // to see its room end
  game.engine().room_goto("room_b");
  game.step();
  EXPECT_TRUE(vis->arr_s.empty());
}

// The settings file is handed over in the options so that it is there when the game starts, which
// is why this test builds its own game without the fixture. The logo sound must be playing
// straight after construction, before any step.
TEST(LogoSound, PlaysWithTheVoiceSwitchOff) {
  test::TestGameOptions opt;
  opt.files = {{"settings.ini", "[main]\nvoice=0\nmusic=0\n"}};
  test::TestGame game(opt);
  EXPECT_EQ(shell_globals().voice, 0);
  EXPECT_TRUE(game_audio().is_playing(sound_named("snd_start_logo")));
}

}  // namespace
}  // namespace sound_test
