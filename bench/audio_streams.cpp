// What the radio's streams cost: opening 22 stereo OGG files of 60 s each (memory
// added, time taken), then mixing two of them (the noise and one station) as the
// game does, decoding as they play. Prints one line per figure.
//   bench_audio_streams [FOLDER]   the files are made there once (oggenc), default /tmp
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

// POSIX leaves this declaration to the program; the spawned encoder inherits the environment
// through it.
extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr int kRate = 44100, kSeconds = 60, kStreams = 22;

// WAV numbers are little-endian, so the low byte goes first whatever the host's own order.
void put16(std::ofstream& f, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  f.write(b, 2);
}
void put32(std::ofstream& f, std::uint32_t v) {
  put16(f, static_cast<std::uint16_t>(v & 0xffff));
  put16(f, static_cast<std::uint16_t>(v >> 16));
}

// A stereo tune (or, for k 0, a hiss) of kSeconds.
void write_wav(const fs::path& path, int k) {
  // 44100 x 60 = 2,646,000 frames of 4 bytes (two 16-bit channels), which makes 10,584,000 bytes
  // of sound.
  const std::uint32_t n = kRate * kSeconds;
  std::ofstream f(path, std::ios::binary);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte chunk header: 36 more header bytes, then the samples.
  put32(f, 36 + n * 4);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  // From here the format fields run: PCM, channels, frame rate, bytes a second, bytes a frame,
  // bits a sample.
  put16(f, 1);
  put16(f, 2);
  put32(f, kRate);
  put32(f, kRate * 4);
  put16(f, 4);
  put16(f, 16);
  f.write("data", 4);
  put32(f, n * 4);
  std::uint32_t state = 7;
  for (std::uint32_t i = 0; i < n; ++i) {
    double l = 0, r = 0;
    if (k == 0) {
      // The unsigned product wraps at 2^32 by design, and the fixed start value makes the same
      // hiss on each run. The top 24 bits are scaled to between -0.2 and 0.2.
      state = state * 1664525u + 1013904223u;
      l = r = (static_cast<double>(state >> 8) / (1u << 24) - 0.5) * 0.4;
    } else {
      // The note rises a semitone every 11025 frames, a quarter of a second, and starts over after
      // eight. For k = 1 it goes from 1 to 8 semitones above 220 Hz.
      const double note = 220 * std::pow(2.0, ((i / (kRate / 4)) % 8 + k) / 12.0);
      l = 0.3 * std::sin(2 * M_PI * note * i / kRate);
      r = 0.3 * std::sin(2 * M_PI * note * 1.5 * i / kRate);
    }
    put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(l * 32767)));
    put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(r * 32767)));
  }
}

// Takes the arguments by value because the spawn call wants writable char pointers; they point
// into argv, which must stay unchanged until the call. True only when the child exits normally
// with code 0.
bool run(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double rss_mb() {
  long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  // The second field of statm is the resident size in pages, hence the page size in the result.
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path dir = fs::path(argc > 1 ? argv[1] : "/tmp") / "colours_bench_streams";
  fs::create_directories(dir);
  std::vector<std::string> files;
  for (int k = 0; k < kStreams; ++k) {
    const fs::path ogg = dir / ("s" + std::to_string(k) + ".ogg");
    // Files left by an earlier run are reused, so the encoder is needed only for missing ones.
    if (!fs::exists(ogg)) {
      const fs::path wav = dir / "tmp.wav";
      write_wav(wav, k);
      if (!run({"oggenc", "-Q", "-o", ogg.string(), wav.string()})) {
        std::fprintf(stderr, "oggenc failed (vorbis-tools)\n");
        return 1;
      }
    }
    files.push_back(ogg.string());
  }

  plat::Audio audio;  // no engine: silent, mixed by hand as the device would
  const double before = rss_mb();
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<plat::SoundId> streams;
  for (const std::string& f : files) streams.push_back(audio.open_stream(f));
  const auto t1 = std::chrono::steady_clock::now();
  const double after = rss_mb();
  // Checked after both readings, so that neither the loop nor an error message counts in the
  // figures.
  for (plat::SoundId s : streams) {
    if (s == plat::kNoSound) {
      std::fprintf(stderr, "a stream did not open\n");
      return 1;
    }
  }
  std::printf("open_22_streams_ms %.2f\n", std::chrono::duration<double, std::milli>(t1 - t0).count());
  std::printf("open_22_streams_added_mb %.2f\n", after - before);

  const plat::SoundId noise = audio.play(streams[0], 1, true);
  // Not looped: the 60 s file outlasts the 20 s that are mixed.
  const plat::SoundId station = audio.play(streams[5], 1, false);
  audio.set_gain(noise, 0.4);
  audio.set_gain(station, 0.6);
  constexpr int kBuffer = 512, kMixSeconds = 20;
  std::vector<float> out(2 * kBuffer);
  // At 48 kHz this is 960,000 / 512 = 1875 buffers. The division rounds down, so the time played
  // is worked out from the buffer count.
  const int buffers = plat::Audio::kRate * kMixSeconds / kBuffer;
  const auto m0 = std::chrono::steady_clock::now();
  for (int i = 0; i < buffers; ++i) audio.mix(out.data(), kBuffer);
  const auto m1 = std::chrono::steady_clock::now();
  const double spent = std::chrono::duration<double>(m1 - m0).count();
  const double played = static_cast<double>(buffers) * kBuffer / plat::Audio::kRate;
  // 0.1 s spent on 20 s of sound prints 0.5.
  std::printf("mix_noise_and_station_core_percent %.3f\n", 100 * spent / played);
  std::printf("while_mixing_rss_mb %.2f\n", rss_mb());
  return 0;
}
