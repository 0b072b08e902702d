// Voices and sounds (WAV and OGG Vorbis) and the sounds' manifest.
#include <filesystem>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/ogg_stream.h"
#include "platform/audio/pcm.h"
#include "platform/files/files.h"
#include "tests/fuzz/fuzz.h"
#include "tests/platform/audio/sound_files.h"

namespace {

namespace fs = std::filesystem;

std::string bytes(const test_audio::Bytes& b) { return std::string(b.begin(), b.end()); }

// Walks the en asset folder, without going into subfolders, and keeps the smallest .ogg by byte
// count, as each mutated copy of the seed is decoded again. Both Vorbis targets call it while this
// file's globals are being built.
std::string small_ogg() {
  std::string best;
  for (const auto& e : fs::directory_iterator(std::string(COLOURS_TEST_ASSET_DIR) + "/en")) {
    if (e.path().extension() != ".ogg") continue;
    std::string b = fuzz::asset("en/" + e.path().filename().string());
    if (best.empty() || b.size() < best.size()) best = std::move(b);
  }
  return best;
}

// The second seed puts a five-byte LIST chunk between the format and the samples, so the reader
// has to step over a chunk of odd length, which RIFF pads to an even one.
const fuzz::Add wav({
    .name = "wav",
    .corpus = {bytes(test_audio::mono_wav(48000, test_audio::tone(480))),
               bytes(test_audio::riff({{"fmt ", test_audio::fmt_body(1, 2, 22050, 16)},
                                       {"LIST", test_audio::Bytes(5, 'x')},
                                       {"data", test_audio::samples_body({1, -1, 300, -300})}}))},
    .read = [](const std::string& path) { (void)plat::read_wav_file(path); },
});

const fuzz::Add ogg({
    .name = "ogg",
    .corpus = {small_ogg()},
    .read = [](const std::string& path) { (void)plat::read_ogg_file(path); },
    .iterations = 1000,
});

// The streamed reader, as a voice of a stream reads it: piece by piece, round the loop once.
const fuzz::Add ogg_stream({
    .name = "ogg_stream",
    .corpus = {small_ogg()},
    .read =
        [](const std::string& path) {
          auto s = plat::OggStream::open(path);
          if (!s) return;
          std::vector<std::int16_t> out;
          for (int round = 0; round < 2; ++round) {
            // The cap is 384000 values, so an input that goes on yielding samples still ends. out
            // is not emptied between rounds: a stream that fills it in the first round is sought
            // back to the start but not read again.
            while (out.size() < 4u * 48000 * 2 && s->read(out, 4096) > 0) {
            }
            if (!s->seek(0)) break;
          }
        },
    .iterations = 1000,
});

// The manifest, read as the mixer reads it at start; its sounds are the built ones.
const fuzz::Add sounds_manifest({
    .name = "sounds_manifest",
    .corpus = {fuzz::asset("sounds.json")},
    .read =
        [](const std::string& path) {
          const fs::path dir = fs::path(path).parent_path() / "sound_assets";
          std::error_code ec;
          fs::create_directories(dir, ec);
          // Creating a link fails when the name is taken, so the link of the run before has to go
          // first. Removing it leaves the file it points to alone.
          fs::remove(dir / "sounds.json", ec);
          fs::create_symlink(path, dir / "sounds.json", ec);
          for (const char* sub : {"sounds", "en", "ru"}) {
            // These folder links do not depend on the input, so they are made once and kept for
            // later runs.
            if (!fs::exists(dir / sub)) fs::create_directory_symlink(std::string(COLOURS_TEST_ASSET_DIR) + "/" + sub, dir / sub, ec);
          }
          plat::AudioOptions o;
          o.asset_dir = dir.string();
          plat::Audio audio(o);
        },
    .iterations = 1000,
});

}  // namespace
