/*
 * Checks the WAV reader against one table of files built in memory, along two routes. The first
 * test hands the bytes straight to the reader and compares rate, channel count and samples. The
 * second writes them to disk and loads them through the audio object, which must also turn away a
 * well-formed file without samples. A row added to wav_cases runs through both tests, so its
 * expectations have to hold for both.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/audio/pcm.h"
#include "tests/platform/audio/sound_files.h"

namespace {

using namespace test_audio;

// The rate and samples are compared only when ok is true, so refused rows leave them at their
// defaults.
struct WavCase {
  const char* what;
  Bytes file;
  bool ok;
  int rate = 0;
  std::vector<std::int16_t> samples = {};
};

// The cut must not exceed the size of the file, because the subtraction is unsigned and would
// wrap.
Bytes truncated(Bytes b, std::size_t cut) {
  b.resize(b.size() - cut);
  return b;
}

std::vector<WavCase> wav_cases() {
  const std::vector<std::int16_t> s = {100, -200, 300, -400};
  const Bytes fmt_mono = fmt_body(1, 1, 22050, 16);
  const Bytes stereo = samples_body({100, 300, -10, -30});
  // A mono file of four samples has 52 bytes: 12 of RIFF header, 24 of fmt chunk, 8 of data header
  // and 8 of samples. Cutting 3 leaves 5 sample bytes, hence two whole samples; cutting 12 leaves
  // the data tag without its size; cutting 30 ends inside the fmt body. Stereo frames are
  // averaged, so 100 and 300 give 200.
  return {
      {"mono", mono_wav(22050, s), true, 22050, s},
      {"rate above 16 bits", mono_wav(96000, s), true, 96000, s},
      {"stereo is averaged", riff({{"fmt ", fmt_body(1, 2, 44100, 16)}, {"data", stereo}}), true, 44100, {200, -20}},
      {"extensible mono", riff({{"fmt ", fmt_extensible_body(1, 1, 22050, 16)}, {"data", samples_body(s)}}), true,
       22050, s},
      {"extensible stereo", riff({{"fmt ", fmt_extensible_body(1, 2, 48000, 16)}, {"data", stereo}}), true, 48000,
       {200, -20}},
      {"odd-sized chunk before data",
       riff({{"fmt ", fmt_mono}, {"LIST", {'a', 'b', 'c'}}, {"data", samples_body(s)}}), true, 22050, s},
      {"longer fmt chunk", riff({{"fmt ", [&] { Bytes b = fmt_mono; b.insert(b.end(), {0, 0}); return b; }()},
                                 {"data", samples_body(s)}}),
       true, 22050, s},
      {"empty data", riff({{"fmt ", fmt_mono}, {"data", {}}}), true, 22050, {}},
      // Files cut short or lying about their data play what they hold, in whole samples.
      {"cut in the middle of its data", truncated(mono_wav(22050, s), 3), true, 22050, {100, -200}},
      {"data size past the end", riff({{"fmt ", fmt_mono}, {"data", samples_body(s), 0x7FFFFFFFu}}), true, 22050, s},
      {"stereo cut inside a frame", truncated(riff({{"fmt ", fmt_body(1, 2, 44100, 16)}, {"data", stereo}}), 2), true,
       44100, {200}},
      {"data header cut", truncated(mono_wav(22050, s), 12), false},
      {"truncated header", truncated(mono_wav(22050, s), 30), false},
      {"chunk before data past the end", riff({{"fmt ", fmt_mono, 0xFFFFFFF0u}, {"data", samples_body(s)}}), false},
      {"8 bits", riff({{"fmt ", fmt_body(1, 1, 22050, 8)}, {"data", samples_body(s)}}), false},
      {"float format", riff({{"fmt ", fmt_body(3, 1, 22050, 32)}, {"data", samples_body(s)}}), false},
      {"compressed format", riff({{"fmt ", fmt_body(2, 1, 22050, 4)}, {"data", samples_body(s)}}), false},
      {"16-bit tag 3", riff({{"fmt ", fmt_body(3, 1, 22050, 16)}, {"data", samples_body(s)}}), false},
      {"extensible float", riff({{"fmt ", fmt_extensible_body(3, 1, 22050, 32)}, {"data", samples_body(s)}}), false},
      {"extensible without its extension", riff({{"fmt ", fmt_body(0xFFFE, 1, 22050, 16)}, {"data", samples_body(s)}}),
       false},
      {"three channels", riff({{"fmt ", fmt_body(1, 3, 22050, 16)}, {"data", samples_body(s)}}), false},
      {"rate 0", riff({{"fmt ", fmt_body(1, 1, 0, 16)}, {"data", samples_body(s)}}), false},
      {"fmt chunk too short", riff({{"fmt ", Bytes(fmt_mono.begin(), fmt_mono.begin() + 14)}, {"data", samples_body(s)}}),
       false},
      {"data before fmt", riff({{"data", samples_body(s)}, {"fmt ", fmt_mono}}), false},
      {"no data chunk", riff({{"fmt ", fmt_mono}}), false},
      {"not RIFF", [&] { Bytes b = mono_wav(22050, s); b[0] = 'X'; return b; }(), false},
      {"empty file", {}, false},
  };
}

TEST(WavReader, HeaderTable) {
  for (const WavCase& c : wav_cases()) {
    SCOPED_TRACE(c.what);
    std::optional<plat::Pcm> pcm = plat::read_wav(c.file);
    // A fatal check, since the lines below read through pcm.
    ASSERT_EQ(pcm.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(pcm->rate, c.rate);
    // Stereo files come out as one channel too.
    EXPECT_EQ(pcm->channels, 1);
    EXPECT_EQ(pcm->samples, c.samples);
  }
}

TEST(WavReader, BrokenOrEmptyFilesPlayNothing) {
  TempDir dir;
  plat::Audio audio;
  for (const WavCase& c : wav_cases()) {
    SCOPED_TRACE(c.what);
    const std::string path = dir / "clip.wav";
    write_bytes(path, c.file);
    const plat::SoundId s = audio.load_wav_file(path);
    // The "empty data" row parses, but there is nothing to play, so it takes the other branch.
    if (c.ok && !c.samples.empty()) {
      ASSERT_NE(s, plat::kNoSound);
      // The length is in seconds: four samples at 22050 Hz last 4 / 22050.
      EXPECT_DOUBLE_EQ(audio.length(s), static_cast<double>(c.samples.size()) / c.rate);
      audio.free_sound(s);
    } else {
      EXPECT_EQ(s, plat::kNoSound);
      EXPECT_EQ(audio.play(s, 1, false), plat::kNoSound);
    }
  }
  EXPECT_EQ(audio.load_wav_file(dir / "missing.wav"), plat::kNoSound);
  // Loaded sounds were freed in the loop, so a count above zero means that a refused file still
  // left a sound behind.
  EXPECT_EQ(audio.held_sounds(), 0u);
}

}  // namespace
