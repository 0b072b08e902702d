/*
 * Makes one sound file at a time: samples or speech become a WAV in the scratch folder, which is
 * then copied to the target or encoded as OGG. The generators build samples as doubles and share
 * one WAV writer, while speech and encoding are left to child processes that must exit with 0. The
 * scratch files have fixed names, so calls sharing a scratch folder must not overlap.
 */
#include "tools/asset_gen/sound_maker.h"

#include "tools/asset_gen/output_cache.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>

// POSIX leaves this declaration to the program; it hands our environment, PATH included, to the
// child.
extern char** environ;

namespace asset_gen {

namespace {

constexpr int kRate = 44100;

// Low byte first on every host, as WAV requires.
void put16(std::ofstream& f, std::uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  f.write(b, 2);
}

void put32(std::ofstream& f, std::uint32_t v) {
  put16(f, static_cast<std::uint16_t>(v & 0xffff));
  put16(f, static_cast<std::uint16_t>(v >> 16));
}

bool encode_ogg(const std::filesystem::path& wav, const std::filesystem::path& ogg) {
  std::filesystem::path tmp = ogg;
  tmp += ".part";
  // A fixed serial number keeps the OGG stream from getting a random one, which would make the
  // bytes differ between runs.
  if (!run_program({"oggenc", "-Q", "--serial", "1", "-o", tmp.string(), wav.string()})) return false;
  std::error_code ec;
  std::filesystem::rename(tmp, ogg, ec);
  return !ec;
}

}  // namespace

namespace {

// 16-bit mono PCM WAV at kRate of samples in [-1, 1].
bool write_wav(const std::filesystem::path& path, const std::vector<double>& v) {
  const auto samples = static_cast<std::uint32_t>(v.size());
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes. One second is 44100 samples, so 88200 bytes of
  // data and 88236 here.
  put32(f, 36 + samples * 2);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 1);  // mono
  put32(f, kRate);
  put32(f, kRate * 2);
  put16(f, 2);
  put16(f, 16);
  f.write("data", 4);
  put32(f, samples * 2);
  // Goes through a signed value to keep the two's complement bits: -0.4 becomes -13107, stored as
  // 0xCCCD.
  for (double s : v) put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767))));
  // Flushing brings out write errors, such as a full disk, that buffering would hide.
  return static_cast<bool>(f.flush());
}

// A sine of `ms` with 5-ms fades at both ends, so that it does not click.
void add_tone(std::vector<double>& out, double freq_hz, int ms) {
  // The product is taken in 64 bits, as an int would overflow from about 49 seconds on.
  const auto samples = static_cast<std::uint32_t>(static_cast<long long>(kRate) * ms / 1000);
  // At most half the tone, so the fades do not overlap: 4 ms is 176 samples and gets fades of 88
  // instead of 220.
  const std::uint32_t fade = std::min<std::uint32_t>(samples / 2, kRate / 200);
  for (std::uint32_t i = 0; i < samples; ++i) {
    double env = 1.0;
    if (fade > 0 && i < fade) env = static_cast<double>(i) / fade;
    if (fade > 0 && samples - 1 - i < fade) env = std::min(env, static_cast<double>(samples - 1 - i) / fade);
    // A pitch of 0 or less gives silence of the same length, which makes a rest.
    out.push_back(freq_hz > 0 ? 0.4 * env * std::sin(2 * std::numbers::pi * freq_hz * i / kRate) : 0.0);
  }
}

}  // namespace

bool write_tone_wav(const std::filesystem::path& path, double freq_hz, int ms) {
  std::vector<double> v;
  add_tone(v, freq_hz, ms);
  return write_wav(path, v);
}

bool write_tune_wav(const std::filesystem::path& path, const std::vector<double>& notes, int ms) {
  std::vector<double> v;
  for (double n : notes) add_tone(v, n, ms);
  return write_wav(path, v);
}

bool write_noise_wav(const std::filesystem::path& path, int ms) {
  const auto samples = static_cast<std::uint32_t>(static_cast<long long>(kRate) * ms / 1000);
  std::vector<double> v;
  v.reserve(samples);
  // A fixed generator: the same file on every build.
  std::uint32_t state = 12345;
  double low = 0;
  for (std::uint32_t i = 0; i < samples; ++i) {
    state = state * 1664525u + 1013904223u;
    // Uses the upper 24 bits, since the low bits of such a generator repeat after short cycles.
    // The result lies from -1 up to just below 1.
    const double white = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2 - 1;
    low += 0.35 * (white - low);  // a softer hiss than raw white noise
    v.push_back(0.3 * low);
  }
  return write_wav(path, v);
}

bool run_program(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // These pointers lead into argv's strings, so argv must outlive the call, and it needs at least
  // the program's name.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  // A child ended by a signal counts as failed too.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool SoundMaker::speak(const SoundSpec& spec, const std::filesystem::path& wav) {
  // The text goes through a file, so that no text can be taken for an option.
  std::filesystem::path text = scratch_ / "say.txt";
  {
    std::ofstream f(text, std::ios::binary);
    f << spec.say;
    if (!f.flush()) return false;
  }
  std::error_code ec;
  // Without this, a WAV left from an earlier sound could pass for this line's speech.
  std::filesystem::remove(wav, ec);
  bool ok = run_program({"espeak-ng", "-v", spec.voice, "-w", wav.string(), "-f", text.string()});
  // More than 44 bytes means there is sound after a plain WAV header. On error file_size returns a
  // huge number, hence the check of ec as well.
  return ok && std::filesystem::file_size(wav, ec) > 44 && !ec;
}

bool SoundMaker::make(const SoundSpec& spec, const std::filesystem::path& out, bool& spoke_fell_back) {
  spoke_fell_back = false;
  std::error_code ec;
  std::filesystem::create_directories(scratch_, ec);
  std::filesystem::create_directories(out.parent_path(), ec);
  std::filesystem::path wav = scratch_ / "sound.wav";
  // Speech wins over noise, noise over notes, notes over the plain tone. A line that fails to
  // speak goes straight to the tone, even if noise or notes are given.
  if (!spec.say.empty() && !speak(spec, wav)) spoke_fell_back = true;
  if (spec.say.empty() && spec.noise) {
    if (!write_noise_wav(wav, spec.ms)) return false;
  } else if (spec.say.empty() && !spec.notes.empty()) {
    if (!write_tune_wav(wav, spec.notes, spec.ms)) return false;
  } else if ((spec.say.empty() || spoke_fell_back) && !write_tone_wav(wav, spec.freq, spec.ms)) {
    return false;
  }

  if (out.extension() == ".wav") return copy_atomic(wav, out);
  return encode_ogg(wav, out);
}

}  // namespace asset_gen
