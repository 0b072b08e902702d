// What the mixer costs: 32 voices mixed at 48 kHz in device-sized buffers.
// "core_percent" is the share of one core, in per cent, that keeps up with real time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio.h"

namespace {

constexpr int kBuffer = 512;  // the device callback's size

std::vector<std::uint8_t> tone_bytes(int rate, double seconds) {
  std::vector<std::uint8_t> b;
  const int n = static_cast<int>(rate * seconds);
  for (int i = 0; i < n; ++i) {
    const auto v = static_cast<std::int16_t>(8000 * std::sin(i * 0.05));
    b.push_back(static_cast<std::uint8_t>(v & 0xff));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
  }
  return b;
}

void BM_Mix32Voices(benchmark::State& state) {
  plat::Audio audio;  // no engine: silent, mixed by hand
  // Voices at the output rate and at rates that need resampling, some pitched and ramping.
  const int rates[] = {48000, 44100, 22050, 32000};
  std::vector<plat::SoundId> sounds;
  for (int r : rates) {
    const auto b = tone_bytes(r, 2.0);
    sounds.push_back(audio.create_buffer_sound(b, r, 0, b.size()));
  }
  for (int i = 0; i < 32; ++i) {
    const plat::SoundId v = audio.play(sounds[i % 4], 1, true);
    if (i % 3 == 0) audio.set_pitch(v, 1.0 + 0.1 * (i % 5));
    if (i % 4 == 0) audio.set_gain(v, 0.2, 60000);
  }
  std::vector<float> out(2 * kBuffer);
  for (auto _ : state) {
    audio.mix(out.data(), kBuffer);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // Seconds of processing per second of sound, as a per cent of one core.
  const double audio_seconds = static_cast<double>(kBuffer) / plat::Audio::kRate;
  state.counters["core_percent"] = benchmark::Counter(
      audio_seconds / 100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix32Voices);

}  // namespace

BENCHMARK_MAIN();
