// The voice-file player: one callback per line, whatever ends it.
#include "shell/sound/fsnd.h"
#include "shell/sound/snd_lfplay.h"
#include "tests/shell/sound/sound_fixture.h"

namespace sound_test {
namespace {

constexpr int kLineFrames = 30;  // wav({}) lasts 0.5 s

// Each callback is noted by the listener as a pair of event number and frame, so tests can check
// both who was called for and exactly when. The two files differ in length: other.wav holds 6000
// samples and lasts twice as long as line.wav.
class LfplayTest : public SoundTest {
 protected:
  LfplayTest() {
    who = game.engine().create<listener>(0, 0, 0);
    game.write_file("en/line.wav", wav({}));
    game.write_file("en/other.wav", wav({.frames = 6000}));
  }
  // Starts a line inside a step; returns the frame it started in.
  std::uint64_t start(const std::string& name, int ev = 3, int pd = 0) {
    // The frame is read inside the step that starts the line, since the counter has moved on by
    // the time in_step returns. player is overwritten by each start and is null when nothing could
    // be played.
    std::uint64_t at = 0;
    in_step([&] {
      at = frame();
      player = snd_lfplay(name, EventCallback::of(*who), ev, pd);
    });
    return at;
  }
  void run_until_callbacks(std::size_t n, int max = 400) {
    // The result of step_until is dropped, so running out of frames is not reported here; tests
    // assert the number of events afterwards.
    game.step_until([&] { return who->events.size() >= n; }, max);
  }

  listener* who = nullptr;
  fsnd* player = nullptr;
};

TEST_F(LfplayTest, CallsBackOnceWhenTheLineEnds) {
  struct Row {
    int pd;
  };
  // The fourth argument is a pause after the line: with 0 the callback comes 30 frames after the
  // start, with 30 it comes after 60. Another 60 frames show that there is no second one.
  for (const Row& row : {Row{0}, Row{30}}) {
    SCOPED_TRACE(row.pd);
    who->events.clear();
    const std::uint64_t at = start("line.wav", 3, row.pd);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->f_name, "en/line.wav");
    EXPECT_DOUBLE_EQ(audio().gain(player->sound), 1);
    run_until_callbacks(1);
    ASSERT_EQ(who->events.size(), 1u);
    EXPECT_EQ(who->events[0].first, 3);
    EXPECT_EQ(who->events[0].second, at + kLineFrames + static_cast<std::uint64_t>(row.pd));
    EXPECT_FALSE(game.engine().exists<fsnd>());
    game.step(60);
    EXPECT_EQ(who->events.size(), 1u);
  }
}

// A name without an extension gets ".ogg", and the folder follows current_mod at the moment of the
// call.
TEST_F(LfplayTest, EnglishLinesAreFilesTooWithOggByDefault) {
  start("gc_white");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->f_name, "en/gc_white.ogg");
  EXPECT_TRUE(audio().is_playing(player->sound));
  EXPECT_FALSE(asset_playing("en_gc_white"));  // the file, not the built-in clip
  shell_globals().current_mod = "ru";
  start("gc_white");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->f_name, "ru/gc_white.ogg");
  EXPECT_TRUE(audio().is_playing(player->sound));
}

TEST_F(LfplayTest, EndsAtOnceWithoutALineToPlay) {
  // This file really exists outside the language folder, so the refusal below comes from the path
  // and not from a missing file.
  game.write_file("secret.wav", wav({}));
  struct Row {
    const char* what;
    const char* name;
    double voice;
  };
  for (const Row& row : {Row{"missing file", "nothing", 1}, Row{"leaves its folder", "../secret.wav", 1},
                         Row{"voice switch off", "line.wav", 0}}) {
    SCOPED_TRACE(row.what);
    who->events.clear();
    // Each row sets the switch itself, so its callback has just the one cause named in the row. In
    // all three the callback comes in the frame of the call, with no player returned.
    shell_globals().voice = row.voice;
    const std::uint64_t at = start(row.name);
    EXPECT_EQ(player, nullptr);
    ASSERT_EQ(who->events.size(), 1u);
    EXPECT_EQ(who->events[0].second, at);
    game.step(30);
    EXPECT_EQ(who->events.size(), 1u);
  }
}

TEST_F(LfplayTest, ALineThatStandsStillForTenFramesEnds) {
  std::string broken = wav({});
  broken.resize(100);
  game.write_file("en/broken.wav", broken);
  // Paused after 5 frames: 10 frames of standing still from then.
  std::uint64_t at = start("line.wav");
  // With the starting step this makes five frames, so the pause falls at about at + 5 and the
  // callback at about at + 15, well before the line's own end at at + 30.
  game.step(4);
  std::uint64_t paused = 0;
  in_step([&] {
    paused = frame();
    audio().pause(player->sound);
  });
  run_until_callbacks(1);
  ASSERT_EQ(who->events.size(), 1u);
  EXPECT_EQ(who->events[0].second, paused + 10);
  EXPECT_LT(who->events[0].second, at + kLineFrames);
  EXPECT_TRUE(game.has_debug_line("KIlll true"));

  // A file that never starts: the same 10 frames.
  who->events.clear();
  at = start("broken.wav");
  // Unlike a missing file, this one still gets a player, so its end comes from the standstill
  // count and not at once.
  ASSERT_NE(player, nullptr);
  run_until_callbacks(1);
  ASSERT_EQ(who->events.size(), 1u);
  EXPECT_EQ(who->events[0].second, at + 10);
}

TEST_F(LfplayTest, ANewLineStopsTheOneThatPlaysWhoseCallbackStillComes) {
  start("line.wav", 1);
  // The handle is saved now, because the second start replaces player.
  const int first = player->sound;
  game.step(5);
  const std::uint64_t at = start("other.wav", 2);
  EXPECT_FALSE(audio().is_playing(first));
  EXPECT_TRUE(audio().is_playing(player->sound));
  run_until_callbacks(2);
  ASSERT_EQ(who->events.size(), 2u);
  // The callback of the stopped line arrives in the very frame the new one starts, so the caller
  // hears of event 1 before event 2, which follows when other.wav has run its 60 frames.
  EXPECT_EQ(who->events[0], std::make_pair(1, at));  // its own step comes after the call
  EXPECT_EQ(who->events[1], std::make_pair(2, at + 2 * kLineFrames));
}

TEST_F(LfplayTest, ARoomChangeRemovesTheLineWithoutCallback) {
  start("line.wav");
  // The handle has to be copied before the room change, since the player object is gone
  // afterwards. The 60 frames at the end cover twice the line's length, so a late callback would
  // be seen.
  const int voice = player->sound;
  game.step(3);
  game.engine().room_goto("room_b");
  game.step();
  EXPECT_FALSE(game.engine().exists<fsnd>());
  EXPECT_FALSE(audio().is_playing(voice));
  game.step(60);
  EXPECT_TRUE(who->events.empty());
}

TEST_F(LfplayTest, CallbackReachesEveryInstanceOfAnObject) {
  listener* second = game.engine().create<listener>(0, 0, 0);
  // The missing file makes the callback immediate, so one step is enough to see that both
  // listeners got event 7, once each.
  in_step([&] { snd_lfplay("nothing", EventCallback::every<listener>(), 7); });
  ASSERT_EQ(who->events.size(), 1u);
  ASSERT_EQ(second->events.size(), 1u);
  EXPECT_EQ(second->events[0].first, 7);
  in_step([&] { snd_lfplay("nothing"); });  // nobody to call
  EXPECT_EQ(who->events.size(), 1u);
}

}  // namespace
}  // namespace sound_test
