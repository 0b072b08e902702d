/*
 * Checks the mixer through its public calls, with sounds made from sample buffers, from an asset
 * folder with an index, and from Ogg streams. A sound handle plays into voice handles, and many
 * calls take either kind. Time moves in two ways: advance_frame steps the clock by 1/60 s, and mix
 * moves voices on by the samples it writes. Most expected values are therefore plain arithmetic on
 * frames or samples. Tests that need an encoded stream are skipped when oggenc is absent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/pcm.h"
#include "tests/platform/audio/sound_files.h"
#include "tests/support/test_game.h"

namespace {

using namespace test_audio;
using plat::Audio;
using plat::kNoSound;
using plat::SoundId;
using plat::Pcm;
using plat::read_ogg_file;

// A buffer sound of `seconds` at `rate` Hz.
SoundId make_sound(Audio& a, double seconds, int rate = 48000, std::int16_t level = 8000) {
  // The sample count is seconds times rate, cut to a whole number: 0.5 s at 22050 Hz gives 11025
  // samples, or 22050 bytes. The buffer is gone on return, while the callers go on playing and
  // mixing the sound.
  const Bytes b = samples_body(tone(static_cast<std::size_t>(seconds * rate), level));
  return a.create_buffer_sound(b, rate, 0, b.size());
}

// One step is 1/60 s, so 30 steps are half a second of sound at pitch 1.
void frames(Audio& a, int n) {
  for (int i = 0; i < n; ++i) a.advance_frame();
}

// An asset folder with an index: two "game" sounds, one "shorts" sound, and an
// entry whose file is missing.
class BuiltinAudio : public ::testing::Test {
 protected:
  // The files and the index must be on disk before the mixer is built, because it is given the
  // folder at construction. snd_click and snd_wave both have 24000 samples but differ in rate,
  // which makes them 0.5 s and 1 s long.
  void SetUp() override {
    write_bytes(dir / "sounds/snd_click.wav", mono_wav(48000, tone(24000)));
    write_bytes(dir / "sounds/en_gc_white.wav", mono_wav(48000, tone(48000)));
    write_bytes(dir / "sounds/snd_wave.wav", mono_wav(24000, tone(24000)));
    const std::string index = R"({"sounds":{
      "snd_click":{"file":"sounds/snd_click.wav","group":"game"},
      "en_gc_white":{"file":"sounds/en_gc_white.wav","group":"game"},
      "snd_wave":{"file":"sounds/snd_wave.wav","group":"shorts"},
      "snd_gone":{"file":"sounds/snd_gone.ogg","group":"game"}}})";
    write_bytes(dir / "sounds.json", Bytes(index.begin(), index.end()));
    audio = std::make_unique<Audio>(plat::AudioOptions{false, dir.path()});
  }
  // Declared before the mixer so that it is destroyed after it: the folder outlives whatever the
  // mixer still uses there.
  TempDir dir;
  std::unique_ptr<Audio> audio;
};

TEST_F(BuiltinAudio, SoundsByNameFromTheIndex) {
  Audio& a = *audio;
  const SoundId click = a.find("snd_click");
  ASSERT_NE(click, kNoSound);
  EXPECT_TRUE(a.exists(click));
  EXPECT_EQ(a.name(click), "snd_click");
  EXPECT_DOUBLE_EQ(a.length(click), 0.5);
  EXPECT_DOUBLE_EQ(a.length(a.find("snd_wave")), 1.0);
  EXPECT_EQ(a.find("snd_gone"), kNoSound);  // listed, but no file
  EXPECT_EQ(a.find("snd_nothing"), kNoSound);
  EXPECT_FALSE(a.exists(kNoSound));
  // Playing the handle of a failed lookup gives kNoSound again, so callers need no check of their
  // own between find and play.
  EXPECT_EQ(a.play(kNoSound, 1, false), kNoSound);
  a.load_group("game");
  EXPECT_NE(a.play(click, 1, false), kNoSound);
}

TEST_F(BuiltinAudio, StopByVoiceSoundGroupAndAll) {
  Audio& a = *audio;
  const SoundId click = a.find("snd_click"), white = a.find("en_gc_white"), wave = a.find("snd_wave");
  // Looped, so none of these voices can end by itself and each one that falls silent was stopped
  // by a call.
  const SoundId c1 = a.play(click, 1, true), c2 = a.play(click, 1, true);
  const SoundId w = a.play(white, 1, true), s = a.play(wave, 1, true);
  a.stop(c1);
  EXPECT_FALSE(a.is_playing(c1));
  EXPECT_TRUE(a.is_playing(c2));
  EXPECT_TRUE(a.is_playing(click));
  // Given a sound instead of a voice, stop ends the voices of that sound; the one of en_gc_white
  // in the same group plays on.
  a.stop(click);
  EXPECT_FALSE(a.is_playing(c2));
  EXPECT_FALSE(a.is_playing(click));
  EXPECT_TRUE(a.is_playing(w));
  a.stop_group("shorts");
  EXPECT_FALSE(a.is_playing(s));
  EXPECT_TRUE(a.is_playing(w));
  // Stopping a group ends its current voices but does not bar new ones: this voice starts after
  // the stop of "shorts" and also outlives the stop of "game".
  const SoundId s2 = a.play(wave, 1, true);
  a.stop_group("game");
  EXPECT_FALSE(a.is_playing(w));
  EXPECT_TRUE(a.is_playing(s2));
  a.stop_all();
  EXPECT_FALSE(a.is_playing(s2));
  EXPECT_EQ(a.position(s2), 0.0);
  EXPECT_TRUE(a.exists(click));  // stopping keeps the sounds
}

// Sounds and voices draw on one set of handles, as the same calls accept both. The set is kept
// across the three rounds, so a handle given again after its sound was freed or its voice ended
// would fail the insert.
TEST(Audio, HandlesAreNeverZeroNorReused) {
  Audio a;
  std::set<SoundId> seen;
  for (int round = 0; round < 3; ++round) {
    const SoundId s = make_sound(a, 0.1);
    const SoundId v1 = a.play(s, 1, false), v2 = a.play(s, 1, false);
    for (SoundId h : {s, v1, v2}) {
      EXPECT_GT(h, 0);
      EXPECT_TRUE(seen.insert(h).second) << h;
    }
    a.stop(v1);
    // The sound lasts 0.1 s, or six frames, so ten are past its end. One voice is thus stopped and
    // the other runs out, and neither handle may come back.
    frames(a, 10);  // v2 ends
    a.free_sound(s);
  }
}

TEST(Audio, LengthAndPositionAreExactInTheFrameClock) {
  // Rates whose 1/60 s is a whole or a half number of samples.
  for (int rate : {48000, 44100, 22050, 24000}) {
    SCOPED_TRACE(rate);
    Audio a;
    const SoundId s = make_sound(a, 0.5, rate);
    EXPECT_DOUBLE_EQ(a.length(s), 0.5);
    const SoundId v = a.play(s, 1, false);
    EXPECT_DOUBLE_EQ(a.length(v), 0.5);
    EXPECT_EQ(a.position(v), 0.0);
    // At 22050 Hz a frame is 367.5 samples, so 29 frames are 10657.5 samples. The position must
    // keep the half sample to equal 29/60 s.
    frames(a, 29);
    EXPECT_TRUE(a.is_playing(v));
    EXPECT_DOUBLE_EQ(a.position(v), 29 / 60.0);
    frames(a, 1);  // exactly 0.5 s: over
    EXPECT_FALSE(a.is_playing(v));
    EXPECT_FALSE(a.is_playing(s));
    EXPECT_EQ(a.position(v), 0.0);
    // The handle of a voice that is over reads as zero, while the sound keeps its length and can
    // be played again.
    EXPECT_EQ(a.length(v), 0.0);
    EXPECT_DOUBLE_EQ(a.length(s), 0.5);
  }
  Audio a;
  // 0.505 s is 30.3 frames: the voice is heard in the 31st and is over after it.
  const SoundId v = a.play(make_sound(a, 0.505), 1, false);
  // After 30 frames 0.5 s have passed and 0.005 s remain, so the voice must still count as
  // playing.
  frames(a, 30);
  EXPECT_TRUE(a.is_playing(v));
  frames(a, 1);
  EXPECT_FALSE(a.is_playing(v));
  // A handle that was not given out gets the same answers as one whose voice has ended.
  EXPECT_EQ(a.position(12345), 0.0);
  EXPECT_FALSE(a.is_playing(12345));
  EXPECT_EQ(a.length(12345), 0.0);
}

TEST(Audio, LoopingVoiceWrapsAndKeepsPlaying) {
  Audio a;
  const SoundId v = a.play(make_sound(a, 0.5), 1, true);
  // 45 frames are 0.75 s, one whole pass of 0.5 s and 0.25 s of the next. The 600 frames after
  // that are 10 s, exactly 20 passes, so the position must come out the same with no drift.
  frames(a, 45);
  EXPECT_TRUE(a.is_playing(v));
  EXPECT_DOUBLE_EQ(a.position(v), 0.25);
  frames(a, 600);
  EXPECT_TRUE(a.is_playing(v));
  EXPECT_DOUBLE_EQ(a.position(v), 0.25);
}

TEST(Audio, PitchOfAVoiceAndOfLaterVoices) {
  Audio a;
  const SoundId s = make_sound(a, 1.0);
  const SoundId v = a.play(s, 1, false);
  // At pitch 2 the voice covers 0.5 s of sound in 15 frames and reaches the end of its 1 s after
  // 30.
  a.set_pitch(v, 2);
  frames(a, 15);
  EXPECT_DOUBLE_EQ(a.position(v), 0.5);
  frames(a, 15);
  EXPECT_FALSE(a.is_playing(v));
  // Pitch set on the sound is taken up by the voice started next: 60 frames at half speed cover
  // 0.5 s.
  a.set_pitch(s, 0.5);
  const SoundId v2 = a.play(s, 1, false);
  EXPECT_DOUBLE_EQ(a.pitch(v2), 0.5);
  frames(a, 60);
  EXPECT_DOUBLE_EQ(a.position(v2), 0.5);
}

TEST(Audio, PauseAndResume) {
  Audio a;
  const SoundId s = make_sound(a, 1.0);
  const SoundId v1 = a.play(s, 1, false), v2 = a.play(s, 1, false);
  frames(a, 6);
  a.pause(v1);
  // v1 stays at its 6 frames, 0.1 s, while v2 goes on to 36 frames, 0.6 s. A pause must hold one
  // voice without touching another of the same sound.
  frames(a, 30);
  EXPECT_TRUE(a.is_paused(v1));
  EXPECT_TRUE(a.is_playing(v1));  // a paused voice still counts as playing
  EXPECT_DOUBLE_EQ(a.position(v1), 0.1);
  EXPECT_DOUBLE_EQ(a.position(v2), 0.6);
  a.resume(v1);
  frames(a, 6);
  EXPECT_DOUBLE_EQ(a.position(v1), 0.2);
  // By now v1 stands at 0.2 s and v2 at 0.7 s; a second of frames must move neither.
  a.pause_all();
  frames(a, 60);
  EXPECT_DOUBLE_EQ(a.position(v1), 0.2);
  EXPECT_DOUBLE_EQ(a.position(v2), 0.7);
  a.resume_all();
  frames(a, 6);
  EXPECT_FALSE(a.is_paused(v2));
  EXPECT_DOUBLE_EQ(a.position(v2), 0.8);
}

TEST(Audio, GainAtOnceRampedAndForLaterVoices) {
  Audio a;
  const SoundId s = make_sound(a, 2.0);
  const SoundId v = a.play(s, 1, true);
  a.set_gain(v, 0.5);
  EXPECT_DOUBLE_EQ(a.gain(v), 0.5);
  // 100 ms are six frames and the gain rises by 1, so after three frames it is halfway, at 1.0.
  // The value inside the ramp is compared with a tolerance, the final one exactly.
  a.set_gain(v, 1.5, 100);  // 0.5 -> 1.5 over six frames
  frames(a, 3);
  EXPECT_NEAR(a.gain(v), 1.0, 1e-5);
  frames(a, 3);
  EXPECT_DOUBLE_EQ(a.gain(v), 1.5);
  // A negative gain is held at zero.
  a.set_gain(v, -1);
  EXPECT_EQ(a.gain(v), 0.0);
  // Gain set on a sound is a starting value for voices played later, so the voice already playing
  // stays at zero.
  a.set_gain(s, 0.25);
  EXPECT_DOUBLE_EQ(a.gain(v), 0.0);  // the playing voice keeps its own
  EXPECT_DOUBLE_EQ(a.gain(a.play(s, 1, false)), 0.25);
}

TEST(Audio, GainAboveOneClipsAtFullScale) {
  struct Case {
    std::int16_t level;
    double gain;
    float expect;
  };
  // A sample becomes level / 32768 times the gain: 16384 at gain 1 gives 0.5. 30000 at gain 2
  // would give about 1.83 and is held at 1, and the negative case is held at -1.
  for (const Case& c : {Case{16384, 1.0, 0.5f}, Case{16384, 0.5, 0.25f}, Case{30000, 2.0, 1.0f},
                        Case{-30000, 3.0, -1.0f}, Case{32767, 50.0, 1.0f}}) {
    SCOPED_TRACE(c.gain);
    Audio a;
    // A constant level lets every output value, left and right, be compared with one number. 4800
    // samples outlast the 256 frames mixed, so the silence after the end does not come into it.
    const Bytes b = samples_body(std::vector<std::int16_t>(4800, c.level));
    const SoundId v = a.play(a.create_buffer_sound(b, 48000, 0, b.size()), 1, false);
    a.set_gain(v, c.gain);
    std::vector<float> out(2 * 256);
    a.mix(out.data(), 256);
    for (float x : out) ASSERT_FLOAT_EQ(x, c.expect);
  }
}

TEST(Audio, TwoVoicesAddUpInTheMix) {
  Audio a;
  const Bytes b = samples_body(std::vector<std::int16_t>(4800, 8192));
  const SoundId s = a.create_buffer_sound(b, 48000, 0, b.size());
  a.play(s, 1, false);
  a.set_gain(a.play(s, 1, false), 0.5);
  std::vector<float> out(2 * 64);
  a.mix(out.data(), 64);
  // 8192 / 32768 is 0.25 at full gain and 0.125 at half, 0.375 together. Index 0 is the left value
  // of the first frame and 127 the right value of the last.
  EXPECT_FLOAT_EQ(out[0], 0.375f);
  EXPECT_FLOAT_EQ(out[127], 0.375f);
}

TEST(Audio, BufferSoundsAreBoundedByTheirBuffer) {
  Audio a;
  const Bytes b = samples_body(tone(480));  // 960 bytes
  EXPECT_DOUBLE_EQ(a.length(a.create_buffer_sound(b, 48000, 0, b.size())), 0.01);
  // Offset and size are in bytes. Only 480 bytes remain after the offset, so the size is cut to
  // those: 240 samples, 0.005 s.
  EXPECT_DOUBLE_EQ(a.length(a.create_buffer_sound(b, 48000, 480, 100000)), 0.005);
  EXPECT_DOUBLE_EQ(a.length(a.create_buffer_sound(b, 48000, 0, 481)), 240 / 48000.0);  // whole samples only
  // No sound is made when the offset is at the end of the buffer, when the size is less than one
  // two-byte sample, or when the rate is zero.
  EXPECT_EQ(a.create_buffer_sound(b, 48000, 960, 10), kNoSound);
  EXPECT_EQ(a.create_buffer_sound(b, 48000, 0, 1), kNoSound);
  EXPECT_EQ(a.create_buffer_sound(b, 0, 0, b.size()), kNoSound);
}

TEST(Audio, FreeingAPlayingSoundWaitsForItsEnd) {
  Audio a;
  const std::size_t before = a.held_sounds();
  const SoundId s = make_sound(a, 0.5);
  const SoundId v = a.play(s, 1, false);
  frames(a, 10);
  // Freeing takes the handle away at once, so it can no longer be played, but the sound stays in
  // the held count until the voice using it is over.
  a.free_sound(s);
  EXPECT_FALSE(a.exists(s));
  EXPECT_EQ(a.play(s, 1, false), kNoSound);
  EXPECT_EQ(a.held_sounds(), before + 1);
  frames(a, 10);
  EXPECT_TRUE(a.is_playing(v));
  EXPECT_DOUBLE_EQ(a.position(v), 20 / 60.0);
  std::vector<float> out(2 * 64);
  // Mixing moves the voice on as well, which is why the exact position is checked before it.
  a.mix(out.data(), 64);  // still has its samples
  EXPECT_NE(out[0], 0.0f);
  frames(a, 10);
  EXPECT_FALSE(a.is_playing(v));
  EXPECT_EQ(a.held_sounds(), before);

  // With no voice on it, a sound is released by the free itself.
  const SoundId idle = make_sound(a, 0.5);
  a.free_sound(idle);
  EXPECT_EQ(a.held_sounds(), before);

  const SoundId looped = make_sound(a, 0.5);
  const SoundId lv = a.play(looped, 1, true);
  a.free_sound(looped);
  // A looping voice does not run out, so the stop must release the freed sound too.
  a.stop(lv);
  EXPECT_EQ(a.held_sounds(), before);
}

TEST(Audio, PriorityDecidesWhenEveryVoiceIsTaken) {
  Audio a;
  const SoundId s = make_sound(a, 1.0);
  std::vector<SoundId> v;
  // Looped voices of equal priority take every place, so none comes free by itself during the
  // test.
  for (int i = 0; i < Audio::kMaxVoices; ++i) v.push_back(a.play(s, 5, true));
  // A new voice of lower priority than all those playing is refused; one of equal priority, as
  // below, takes a place.
  EXPECT_EQ(a.play(s, 4, false), kNoSound);
  const SoundId extra = a.play(s, 5, false);
  ASSERT_NE(extra, kNoSound);
  EXPECT_FALSE(a.is_playing(v.front()));  // the oldest of the lowest priority made room
  EXPECT_TRUE(a.is_playing(v[1]));
  // With a place free, priority no longer matters and even 0 is played.
  a.stop(v[1]);
  EXPECT_NE(a.play(s, 0, false), kNoSound);
}

TEST(Audio, OggStreams) {
  TempDir dir;
  Audio a;
  EXPECT_EQ(a.open_stream(dir / "missing.ogg"), kNoSound);
  const std::string junk = "OggS but not really";
  write_bytes(dir / "junk.ogg", Bytes(junk.begin(), junk.end()));
  EXPECT_EQ(a.open_stream(dir / "junk.ogg"), kNoSound);
  // A WAV under an .ogg name is refused, so the contents decide and not the extension.
  write_bytes(dir / "wav.ogg", mono_wav(48000, tone(4800)));
  EXPECT_EQ(a.open_stream(dir / "wav.ogg"), kNoSound);

  write_bytes(dir / "line.wav", mono_wav(48000, tone(48000)));
  if (!encode_ogg(dir / "line.wav", dir / "line.ogg")) GTEST_SKIP() << "oggenc is not installed";
  const SoundId s = a.open_stream(dir / "line.ogg");
  ASSERT_NE(s, kNoSound);
  EXPECT_DOUBLE_EQ(a.length(s), 1.0);
  const SoundId v = a.play(s, 10, false);
  // Freed while playing, the stream must still feed its voice to the end: 59 frames leave it
  // playing and the 60th completes its 1 s.
  a.free_sound(s);
  frames(a, 59);
  EXPECT_TRUE(a.is_playing(v));
  frames(a, 1);
  EXPECT_FALSE(a.is_playing(v));
}

TEST(Audio, AStreamDecodesAsItPlaysAndMixesAsTheWholeFileWould) {
  TempDir dir;
  std::vector<std::int16_t> wave(36000);
  // A sine with small steps of period seven on top makes neighbouring stretches differ, so samples
  // that are skipped, repeated or shifted at a buffer's edge show up.
  for (std::size_t i = 0; i < wave.size(); ++i) wave[i] = static_cast<std::int16_t>(9000 * std::sin(i * 0.031) + 300 * (i % 7));
  write_bytes(dir / "tune.wav", mono_wav(48000, wave));
  if (!encode_ogg(dir / "tune.wav", dir / "tune.ogg")) GTEST_SKIP() << "oggenc is not installed";
  // Vorbis is lossy, so the stream is compared with the same file decoded whole and not with the
  // wave that was encoded.
  const std::optional<Pcm> whole = read_ogg_file(dir / "tune.ogg");
  ASSERT_TRUE(whole);
  const std::size_t n = whole->frames();
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    Audio a;
    const SoundId s = a.open_stream(dir / "tune.ogg");
    ASSERT_NE(s, kNoSound);
    EXPECT_DOUBLE_EQ(a.length(s), static_cast<double>(n) / 48000);
    const SoundId v = a.play(s, 1, loop);
    // Past the end once, in device-sized buffers: the same samples, round the loop too.
    std::vector<float> out(2 * 512);
    std::size_t at = 0, wrong = 0;
    // Runs to one and a half times the length. With 36000 samples that is 106 buffers, or 54272
    // samples, so the end falls inside a buffer and not on its edge.
    while (at < n + n / 2) {
      a.mix(out.data(), 512);
      for (std::size_t i = 0; i < 512; ++i, ++at) {
        // Past the end a looped voice starts again from the first sample and an unlooped one must
        // give silence.
        const float want = at < n || loop ? whole->samples[at % n] / 32768.0f : 0.0f;
        // Wrong samples are counted and checked once, so a fault gives one number and not
        // thousands of messages. The right channel must equal the left, as the file is mono.
        wrong += std::abs(out[2 * i] - want) > 1e-6f || out[2 * i + 1] != out[2 * i];
      }
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(a.is_playing(v), loop);
    if (loop) EXPECT_NEAR(a.position(v), static_cast<double>(at % n) / 48000, 1e-9);
  }
}

TEST(Audio, AStreamDamagedPastItsHeadersPlaysOnSilentlyAndEndsOnTime) {
  TempDir dir;
  write_bytes(dir / "line.wav", mono_wav(48000, tone(96000)));
  if (!encode_ogg(dir / "line.wav", dir / "line.ogg")) GTEST_SKIP() << "oggenc is not installed";
  std::string bytes;
  {
    std::ifstream f(dir / "line.ogg", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(f), {});
  }
  // The middle third overwritten; the headers and the last page stay.
  for (std::size_t i = bytes.size() / 3; i < 2 * bytes.size() / 3; ++i) bytes[i] = static_cast<char>(i * 131);
  write_bytes(dir / "bad.ogg", Bytes(bytes.begin(), bytes.end()));
  Audio a;
  const SoundId s = a.open_stream(dir / "bad.ogg");
  // Opening must succeed despite the damage, because the headers at the front are whole.
  ASSERT_NE(s, kNoSound);
  const SoundId v = a.play(s, 1, false);
  std::vector<float> out(2 * 800);
  // 119 buffers of 800 make 95200 of the 96000 samples, so the voice has one buffer left; the next
  // reaches the end.
  for (int f = 0; f < 119; ++f) a.mix(out.data(), 800);
  EXPECT_TRUE(a.is_playing(v));
  a.mix(out.data(), 800);
  a.advance_frame();
  EXPECT_FALSE(a.is_playing(v)) << "2 s of sound end after 2 s, damaged or not";
}

TEST(Audio, TheEngineClocksItsGlobalMixerByFrames) {
  test::TestGame game(test::bare_options());
  game.engine().define_room("room_a");
  game.start("room_a");
  Audio& a = game.engine().global<Audio>();
  // Off a device, the game's steps are the clock: 30 steps move the voice by 0.5 s with no call to
  // the mixer here.
  EXPECT_FALSE(a.on_device());
  const SoundId v = a.play(make_sound(a, 1.0), 1, false);
  game.step(30);
  EXPECT_DOUBLE_EQ(a.position(v), 0.5);
  game.step(30);
  EXPECT_FALSE(a.is_playing(v));
}

}  // namespace
