#pragma once
// Makes stand-in sounds: sine tones, tunes, a hiss, and spoken lines through espeak-ng; OGG files are
// encoded with oggenc. Both programs are run directly, never through a shell.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/asset_gen/manifest.h"

namespace asset_gen {

// A sine tone as 16-bit mono PCM WAV at 44100 Hz, with short fades so it does not click.
bool write_tone_wav(const std::filesystem::path& path, double freq_hz, int ms);
// A tune: each pitch in turn for `ms` (0 a rest), in the same format.
bool write_tune_wav(const std::filesystem::path& path, const std::vector<double>& notes, int ms);
// A soft hiss of `ms`, the same on every run, in the same format.
bool write_noise_wav(const std::filesystem::path& path, int ms);

// Runs the program (looked up on PATH) with these arguments; true when it exits with 0.
bool run_program(const std::vector<std::string>& argv);

class SoundMaker {
 public:
  // `scratch` is a folder for intermediate files.
  explicit SoundMaker(std::filesystem::path scratch) : scratch_(std::move(scratch)) {}

  // Writes the sound to `out` (".wav" as it is, anything else as OGG). A line that cannot be
  // spoken becomes its tone and `spoke_fell_back` is set. False when no file could be made.
  bool make(const SoundSpec& spec, const std::filesystem::path& out, bool& spoke_fell_back);

 private:
  bool speak(const SoundSpec& spec, const std::filesystem::path& wav);

  std::filesystem::path scratch_;
};

}  // namespace asset_gen
