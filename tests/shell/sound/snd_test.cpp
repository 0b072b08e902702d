// snd, the voice queue, the language roads and the file players.
#include <optional>

#include "shell/hints/controller_hand_help.h"
#include "shell/boot/variable.h"
#include "tests/shell/sound/sound_fixture.h"

namespace sound_test {
namespace {

// With the switch off, an effect, music and a voice line are all refused, whatever the flags. The
// queue stays open and empty, so nothing refused now can be heard later.
TEST_F(SoundTest, NothingPlaysThroughSndWhileVoiceIsOff) {
  shell_globals().voice = 0;
  for (const char* name : {"snd_click", "snd_music", "en_gc_white"}) {
    EXPECT_EQ(snd(name), plat::kNoSound) << name;
    EXPECT_EQ(snd(name, true, true, true), plat::kNoSound) << name;
    EXPECT_FALSE(asset_playing(name)) << name;
  }
  EXPECT_TRUE(ctl->allow_sound);
  EXPECT_TRUE(ctl->sound_queue.empty());

  shell_globals().voice = 1;
  // The same effect plays with the switch on, so the refusals above came from the switch. An
  // absent handle or an unknown name gives kNoSound instead of failing.
  EXPECT_NE(snd("snd_click"), plat::kNoSound);
  EXPECT_EQ(snd(plat::kNoSound), plat::kNoSound);
  EXPECT_EQ(snd("no_such_sound"), plat::kNoSound);
}

// The refused call returns kNoSound and not the running voice, so a caller must keep the first
// handle if it wants to stop the music later.
TEST_F(SoundTest, LoopedSoundAlreadyPlayingIsNotStartedAgain) {
  const int music = snd("snd_music", true);
  ASSERT_NE(music, plat::kNoSound);
  EXPECT_EQ(snd("snd_music", true), plat::kNoSound);
  game.step(frames_of(music) + 30);  // past its length: it loops
  EXPECT_TRUE(audio().is_playing(music));
  EXPECT_EQ(snd("snd_music", true), plat::kNoSound);
  // Only a looping request is refused.
  const int again = snd("snd_music");
  EXPECT_NE(again, plat::kNoSound);
  EXPECT_NE(again, music);
}

TEST_F(SoundTest, VoiceLinesQueueDropOrInterrupt) {
  struct Row {
    const char* what;
    bool queue, interrupt;
  };
  for (const Row& row : {Row{"dropped", false, false}, Row{"queued", true, false}, Row{"interrupting", false, true}}) {
    SCOPED_TRACE(row.what);
    game.engine().room_goto("room_b");  // a room change opens the queue again
    game.step();
    const int hold = frames_of(sound_named("en_gc_red"));
    int first = plat::kNoSound, second = plat::kNoSound;
    // Both lines are asked for in the same step, so the second meets the first while it certainly
    // still holds the queue.
    in_step([&] {
      first = snd("en_gc_red");
      second = snd("en_gc_blue", false, row.queue, row.interrupt);
    });
    ASSERT_NE(first, plat::kNoSound);
    if (row.interrupt) {
      EXPECT_NE(second, plat::kNoSound);
      EXPECT_FALSE(audio().is_playing(first));
      EXPECT_TRUE(asset_playing("en_gc_blue"));
      EXPECT_EQ(shell_globals().last_sound, second);
      // An interrupting line takes over the hold as well: the alarm is set to its own length, and
      // the remaining time of the first line no longer matters.
      EXPECT_EQ(ctl->alarm[0], frames_of(second));
      continue;
    }
    EXPECT_EQ(second, plat::kNoSound);
    EXPECT_EQ(shell_globals().last_sound, first);
    EXPECT_EQ(ctl->sound_queue.size(), row.queue ? 1u : 0u);
    // The line holds the queue for its length, not a frame less.
    game.step(hold - 1);
    EXPECT_FALSE(ctl->allow_sound);
    EXPECT_FALSE(asset_playing("en_gc_blue"));
    // In this frame the hold runs out. A queued line starts at once and closes the queue again, so
    // allow_sound turns true only if nothing was waiting.
    game.step();
    EXPECT_FALSE(audio().is_playing(first));
    EXPECT_EQ(asset_playing("en_gc_blue"), row.queue);
    EXPECT_EQ(ctl->allow_sound, !row.queue);
    if (row.queue) {
      EXPECT_NE(shell_globals().last_sound, first);
    }
  }
}

// Even a line that makes no sound closes the queue, but for one frame only, so the line behind it
// is neither lost nor stuck. A single sample at 48000 a second is far less than a frame and is
// held for a whole one.
TEST_F(SoundTest, LineThatPlaysNothingOrNearlyNothingHoldsTheQueueOneFrame) {
  shell_globals().current_mod = "de";
  game.write_file("de/gc_blue.wav", wav({}));
  struct Row {
    const char* what;
    std::optional<std::string> file;  // de/gc_red.wav
    bool plays;
  };
  const Row rows[] = {
      {"missing", std::nullopt, false},
      {"no samples", wav({.frames = 0}), false},
      {"one sample", wav({.rate = 48000, .frames = 1}), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The missing row has to stay first: the later rows write the file, and it is not deleted in
    // between.
    if (row.file) game.write_file("de/gc_red.wav", *row.file);
    int first = 0;
    in_step([&] {
      first = snd("en_gc_red");
      EXPECT_EQ(snd("en_gc_blue", false, true), plat::kNoSound);
    });
    EXPECT_EQ(first != plat::kNoSound, row.plays);
    EXPECT_FALSE(ctl->allow_sound);
    EXPECT_FALSE(asset_playing("en_gc_blue"));
    game.step();
    EXPECT_DOUBLE_EQ(audio().length(shell_globals().last_sound), 0.5);  // the queued line, de/gc_blue.wav
    EXPECT_TRUE(ctl->sound_queue.empty());
    // Blue would go on holding the queue into the next row, so the voice, the alarm and the flag
    // are all put back by hand.
    audio().stop_all();
    ctl->alarm[0] = -1;
    ctl->allow_sound = true;
  }
}

TEST_F(SoundTest, LinesComeFromTheBuiltInSetInEnglishAndFromFilesElsewhere) {
  const std::string ogg_of_red = shipped("en/gc_red.ogg");
  // The lengths of the shipped files serve as fingerprints: a played voice is matched to its file
  // by length alone. Measuring uses streams that are freed again.
  const double red_len = [&] {
    const int s = audio().open_stream(ogg_of_red);
    const double l = audio().length(s);
    audio().free_sound(s);
    return l;
  }();
  const double ru_len = [&] {
    const int s = audio().open_stream(shipped("ru/gc_white.ogg"));
    const double l = audio().length(s);
    audio().free_sound(s);
    return l;
  }();
  ASSERT_GT(red_len, 0);
  ASSERT_GT(ru_len, 0);
  // The generated WAV lasts 0.5 s, so an equal length would make the German rows unable to tell
  // the OGG from the WAV.
  ASSERT_NE(red_len, 0.5);

  game.write_file("en/gc_white.wav", wav({}));  // never read: English lines are built in
  game.write_file("zz/gc_white.wav", wav({}));  // not a language the game offers
  struct Row {
    const char* lang;
    bool ogg, wav;  // files in "<lang>/" of the data folder
    double length;  // of the voice played; 0: none
  };
  // The two German rows show the order: with both files present the OGG is taken, and without it
  // the WAV. The Russian row has nothing in the data folder and plays the shipped file.
  const Row rows[] = {
      {"en", false, false, -1},  // -1: the built-in en_gc_white
      {"ru", false, false, ru_len},
      {"de", true, true, red_len},
      {"de", false, true, 0.5},
      {"fr", false, false, 0},
      {"xx", false, false, 0},
      {"zz", false, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.lang) + (row.ogg ? " ogg" : "") + (row.wav ? " wav" : ""));
    const std::string dir = std::string(row.lang) + "/";
    // The OGG is removed before each row, since the first German row leaves one that would win
    // over the WAV in the second.
    plat::file_delete(game.data_dir() + "/" + dir + "gc_white.ogg");
    if (row.ogg) copy_shipped("en/gc_red.ogg", dir + "gc_white.ogg");
    if (row.wav) game.write_file(dir + "gc_white.wav", wav({}));
    shell_globals().current_mod = row.lang;
    // Silencing the voice is not enough: the line of the row before would still hold the queue and
    // the new one would be dropped.
    audio().stop_all();
    ctl->allow_sound = true;

    const int v = snd("en_gc_white");
    if (row.length == 0) {
      EXPECT_EQ(v, plat::kNoSound);
    } else if (row.length < 0) {
      EXPECT_TRUE(asset_playing("en_gc_white"));
    } else {
      ASSERT_NE(v, plat::kNoSound);
      EXPECT_FALSE(asset_playing("en_gc_white"));
      EXPECT_DOUBLE_EQ(audio().length(v), row.length);
    }
  }
}

TEST_F(SoundTest, VoiceFileNamesCannotLeaveTheLanguageFolder) {
  shell_globals().current_mod = "de";
  game.write_file("secret.wav", wav({}));
  game.write_file("de/line.wav", wav({}));
  // This one succeeds, so the empty results below are due to the form of the name. Even
  // "./line.wav" is refused, though it points to the same file inside the folder.
  EXPECT_NE(voice_file_path("line.wav"), "");
  for (const char* name : {"../secret.wav", "/secret.wav", "./line.wav", "a/../../secret.wav", ""}) {
    EXPECT_EQ(voice_file_path(name), "") << name;
  }
  EXPECT_EQ(play_color_sound("../secret"), plat::kNoSound);
  // The language code is part of the path too, so one that climbs out of the folder has to give no
  // sound either.
  shell_globals().current_mod = "..";
  EXPECT_EQ(play_color_sound("secret"), plat::kNoSound);
}

TEST(SoundNames, LocalizedClipsCarryOneOfTwentyCodes) {
  struct Row {
    const char* name;
    bool localized;
  };
  // The test is a known two-letter code in lower case followed directly by an underscore. Nothing
  // need follow it, so "fa_" counts, while "en" lacks the underscore and "enx_a" has it one place
  // too late. The list has "jp" and "in", not "ja" and "id".
  for (const Row& r : {Row{"en_gc_white", true}, Row{"ru_x", true}, Row{"jp_a", true}, Row{"in_a", true},
                       Row{"fa_", true}, Row{"ja_a", false}, Row{"id_a", false}, Row{"ro_a", false},
                       Row{"snd_click", false}, Row{"gc_white", false}, Row{"en", false}, Row{"enx_a", false},
                       Row{"EN_a", false}, Row{"", false}}) {
    EXPECT_EQ(is_localized(r.name), r.localized) << r.name;
  }
}

TEST_F(SoundTest, FilesPlayByTheirExtension) {
  EXPECT_EQ(get_ext("ru/gc_white.ogg"), "ogg");
  EXPECT_EQ(get_ext("x.wav"), "wav");
  // Without a dot the whole name comes back, so callers cannot take an empty result as the sign of
  // a missing extension.
  EXPECT_EQ(get_ext("ab"), "ab");
  game.write_file("tune.mp3", "ID3 not really");
  // The content is a playable WAV and only the extension is wrong, so play_file must go by the
  // name.
  game.write_file("tune.txt", wav({}));
  EXPECT_EQ(play_mp3_file(game.data_dir() + "/tune.mp3"), plat::kNoSound);
  EXPECT_EQ(play_file(game.data_dir() + "/tune.mp3"), plat::kNoSound);
  EXPECT_EQ(play_file(game.data_dir() + "/tune.txt"), plat::kNoSound);
  EXPECT_NE(play_file(shipped("ru/gc_white.ogg")), plat::kNoSound);
  game.write_file("bad.ogg", "OggS but not really");
  EXPECT_EQ(play_ogg_file(game.data_dir() + "/bad.ogg"), plat::kNoSound);
  EXPECT_EQ(play_ogg_file(game.data_dir() + "/none.ogg"), plat::kNoSound);
}

TEST_F(SoundTest, WavFilesPlayTheWholeSamplesTheyHold) {
  // The default file holds 3000 samples of two bytes at 6000 a second behind a 44-byte header.
  // Cutting 1001 bytes leaves 4999 bytes of sound, which is 2499 whole samples; the odd byte is
  // dropped, hence 2499 / 6000 seconds.
  const std::string full = wav({});
  struct Row {
    const char* what;
    std::string bytes;
    double length;  // 0: plays nothing
  };
  const Row rows[] = {
      {"mono", full, 0.5},
      {"stereo, mixed down", wav({.channels = 2}), 0.5},
      {"LIST chunk before data", wav({.rate = 12000, .frames = 6000, .list_chunk = true}), 0.5},
      {"cut short", full.substr(0, full.size() - 1001), 2499.0 / 6000},
      {"header only", full.substr(0, 44), 0},
      {"8-bit", wav({.bits = 8}), 0},
      {"not a WAV", std::string(200, 'x'), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    game.write_file("t.wav", row.bytes);
    const int v = play_wav_file(game.data_dir() + "/t.wav");
    if (row.length == 0) {
      EXPECT_EQ(v, plat::kNoSound);
    } else {
      ASSERT_NE(v, plat::kNoSound);
      EXPECT_DOUBLE_EQ(audio().length(v), row.length);
    }
  }
  EXPECT_EQ(play_wav_file(game.data_dir() + "/missing.wav"), plat::kNoSound);
  // The buffer sounds are let go as their voices end.
  audio().stop_all();
  game.step();
  // The baseline is taken after all voices have stopped and a step has passed, so that the sounds
  // of the rows above are already released and do not blur the count.
  const std::size_t held = audio().held_sounds();
  game.write_file("t.wav", full);
  EXPECT_NE(play_wav_file(game.data_dir() + "/t.wav"), plat::kNoSound);
  EXPECT_EQ(audio().held_sounds(), held + 1);
  // The sound lasts 30 frames; the one beyond gives the release time to happen.
  game.step(31);
  EXPECT_EQ(audio().held_sounds(), held);
}

// The variable object queues the stream of a file line and releases it when its alarm runs out. A
// release that comes too early must wait for the voice: the line is heard to its end, and only
// then does the number of held sounds fall back.
TEST_F(SoundTest, VoiceStreamsAreReleasedByVariableWithoutCuttingALine) {
  variable* v = game.engine().create<variable>(0, 0, 0);
  shell_globals().current_mod = "ru";
  const std::size_t held = audio().held_sounds();
  const int line = snd("en_gc_white");
  ASSERT_NE(line, plat::kNoSound);
  ASSERT_EQ(v->stream_queue.size(), 1u);
  EXPECT_EQ(v->alarm[0], 10 * plat::kFps);
  EXPECT_EQ(audio().held_sounds(), held + 1);
  v->alarm[0] = 1;  // let it go while the line still plays
  game.step();
  EXPECT_TRUE(v->stream_queue.empty());
  // One frame has gone with the step above. The voice must still play one frame before its end and
  // be silent at it.
  const int left = frames_of(line) - 1;
  ASSERT_GT(left, 2);
  game.step(left - 1);
  EXPECT_TRUE(audio().is_playing(line));
  game.step();
  EXPECT_FALSE(audio().is_playing(line));
  EXPECT_EQ(audio().held_sounds(), held);
}

TEST_F(SoundTest, RoomEndEmptiesTheQueueAndStopsTheLastLine) {
  int first = plat::kNoSound;
  in_step([&] {
    first = snd("en_gc_red");
    snd("en_gc_blue", false, true);
    snd("en_gc_green", false, true);
  });
  ASSERT_EQ(ctl->sound_queue.size(), 2u);
  // The room ends with one line playing and two waiting. The queue must be emptied as well as the
  // voice stopped, since a line left in it would be heard in the next room; the 120 frames below
  // watch for that.
  game.engine().room_goto("room_b");
  game.step();
  EXPECT_TRUE(ctl->sound_queue.empty());
  EXPECT_TRUE(ctl->allow_sound);
  EXPECT_FALSE(audio().is_playing(first));
  for (int i = 0; i < 120; ++i) {
    game.step();
    ASSERT_FALSE(asset_playing("en_gc_blue") || asset_playing("en_gc_green")) << "frame " << i;
  }
}

// on_timer is replaced without calling the base, so the probe only notes the frames in which alarm
// 0 fires and places no hand.
class hint_probe : public controller_hand_help {
  OBJECT(hint_probe, controller_hand_help)

 public:
  std::vector<std::uint64_t> fired;
  void on_timer(int n) override {
    if (n == 0) fired.push_back(plat::eng().frame_number());
  }
};

TEST_F(SoundTest, CannonInfoTakenFromTheQueueShowsTheHintAtOnce) {
  hint_probe* hint = game.engine().create<hint_probe>(0, 0, 0);
  // Left alone, this alarm would fire far later than the test looks, so an early one can only come
  // from the queued line.
  hint->alarm[0] = 600;
  const int hold = frames_of(sound_named("en_gc_red"));
  std::uint64_t start = 0;
  in_step([&] {
    start = frame();
    snd("en_gc_red");
    snd("en_colors_bird_attack_canon_info", false, true);
  });
  game.step(hold - 1);
  EXPECT_TRUE(hint->fired.empty());
  game.step(2);
  EXPECT_TRUE(asset_playing("en_colors_bird_attack_canon_info"));
  ASSERT_EQ(hint->fired.size(), 1u);
  // The hint fires as the line leaves the queue, when the first line's hold is over. One frame of
  // play is allowed, because the alarm may be handled in that frame or in the next.
  EXPECT_GE(hint->fired[0], start + hold);
  EXPECT_LE(hint->fired[0], start + hold + 1);
}

}  // namespace
}  // namespace sound_test
