#include "platform/audio/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/files/files.h"
#include "platform/files/json_file.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

constexpr int kDeviceBuffer = 512;  // output frames per callback: about 11 ms
constexpr double kMinPitch = 0.01, kMaxPitch = 100;  // keeps the resampling step positive and finite
constexpr float kSampleScale = 1.0f / 32768.0f;

template <int Ch>
void mix_clip(const Pcm& pcm, double& pos, float& gain, float gain_step, float gain_target, long& ramp_left,
              double step, bool loop, bool& done, float* out, int frames) {
  const std::int16_t* s = pcm.samples.data();
  const std::size_t count = pcm.frames();
  const std::size_t last = count - 1;
  const double n = static_cast<double>(count);
  for (int i = 0; i < frames; ++i) {
    const std::size_t k = static_cast<std::size_t>(pos);
    const float f = static_cast<float>(pos - static_cast<double>(k));
    const std::size_t k1 = k < last ? k + 1 : (loop ? 0 : k);
    const float g = gain * kSampleScale;
    if constexpr (Ch == 1) {
      const float a = s[k];
      const float x = (a + (s[k1] - a) * f) * g;
      out[2 * i] += x;
      out[2 * i + 1] += x;
    } else {
      const float l = s[2 * k], r = s[2 * k + 1];
      out[2 * i] += (l + (s[2 * k1] - l) * f) * g;
      out[2 * i + 1] += (r + (s[2 * k1 + 1] - r) * f) * g;
    }
    if (ramp_left > 0) {
      gain += gain_step;
      if (--ramp_left == 0) gain = gain_target;
    }
    pos += step;
    if (pos >= n) {
      if (!loop) {
        done = true;
        return;
      }
      pos = std::fmod(pos, n);
    }
  }
}

}  // namespace

Audio::Audio() : alive_(std::make_shared<char>(0)) {
  if (!has_engine()) return;
  Engine& e = eng();
  const RunConfig& rc = e.global<RunConfig>();
  register_builtins(rc.asset_dir);
  if (!rc.headless) open_device();
  e.add_hook(Hook::FrameEnd, [alive = std::weak_ptr<char>(alive_), this] {
    if (alive.lock()) advance_frame();
  });
}

Audio::Audio(const AudioOptions& opt) : alive_(std::make_shared<char>(0)) {
  register_builtins(opt.asset_dir);
  if (opt.device) open_device();
}

Audio::~Audio() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void Audio::open_device() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kDeviceBuffer;
  want.callback = &Audio::device_callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

void Audio::device_callback(void* self, std::uint8_t* stream, int len) {
  static_cast<Audio*>(self)->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

void Audio::register_builtins(const std::string& asset_dir) {
  if (asset_dir.empty()) return;
  auto text = file_read(asset_dir + "/sounds.json", nullptr, kMaxJsonBytes);
  if (!text) return;
  const std::optional<nlohmann::json> read = json_parse_sorted(*text);
  if (!read || !read->is_object() || !read->contains("sounds") || !(*read)["sounds"].is_object()) return;
  const nlohmann::json& j = *read;
  for (const auto& [name, entry] : j["sounds"].items()) {
    if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) continue;
    const std::string path = asset_dir + "/" + entry["file"].get<std::string>();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) continue;
    std::string group = "game";
    if (entry.contains("group") && entry["group"].is_string()) group = entry["group"].get<std::string>();
    int g = group_index(group);
    if (g < 0) {
      groups_.push_back(group);
      g = static_cast<int>(groups_.size()) - 1;
    }
    Asset a;
    a.kind = Kind::Builtin;
    a.name = name;
    a.path = path;
    a.group = g;
    by_name_[name] = add_asset(std::move(a));
  }
}

SoundId Audio::add_asset(Asset a) {
  const SoundId id = next_id_++;
  assets_.emplace(id, std::move(a));
  return id;
}

const Audio::Clip& Audio::decoded(const Asset& a) const {
  if (!a.tried) {
    a.tried = true;
    std::string ext = fs::path(a.path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    std::optional<Pcm> pcm;
    if (ext == ".ogg") pcm = read_ogg_file(a.path);
    if (ext == ".wav") pcm = read_wav_file(a.path);
    if (pcm && pcm->frames() > 0) a.clip = std::make_shared<const Pcm>(std::move(*pcm));
  }
  return a.clip;
}

Audio::Asset* Audio::asset(SoundId id) {
  auto it = assets_.find(id);
  return it == assets_.end() ? nullptr : &it->second;
}

const Audio::Asset* Audio::asset(SoundId id) const {
  auto it = assets_.find(id);
  return it == assets_.end() ? nullptr : &it->second;
}

// The two below are called with mu_ held.
Audio::Voice* Audio::voice(SoundId id) {
  for (Voice& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

const Audio::Voice* Audio::voice(SoundId id) const {
  for (const Voice& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

int Audio::group_index(std::string_view group) const {
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i] == group) return static_cast<int>(i);
  }
  return -1;
}

// --- Sounds ---

SoundId Audio::find(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? kNoSound : it->second;
}

bool Audio::exists(SoundId sound) const {
  const Asset* a = asset(sound);
  return a && !a->freed;
}

std::string Audio::name(SoundId sound) const {
  const Asset* a = asset(sound);
  return a && a->kind == Kind::Builtin ? a->name : std::string();
}

void Audio::load_group(std::string_view group) {
  const int g = group_index(group);
  if (g < 0) return;
  for (const auto& [id, a] : assets_) {
    if (a.group == g) decoded(a);
  }
}

SoundId Audio::open_stream(const std::string& path) {
  std::optional<Pcm> pcm = read_ogg_file(path);
  if (!pcm) return kNoSound;
  Asset a;
  a.kind = Kind::Stream;
  a.path = path;
  a.clip = std::make_shared<const Pcm>(std::move(*pcm));
  a.tried = true;
  return add_asset(std::move(a));
}

SoundId Audio::create_buffer_sound(std::span<const std::uint8_t> buffer, int rate, std::size_t offset,
                                   std::size_t size) {
  if (rate <= 0 || offset >= buffer.size()) return kNoSound;
  size = std::min(size, buffer.size() - offset);
  auto pcm = std::make_shared<Pcm>();
  pcm->rate = rate;
  pcm->channels = 1;
  pcm->samples.resize(size / 2);
  if (pcm->samples.empty()) return kNoSound;
  const std::uint8_t* p = buffer.data() + offset;
  for (std::size_t i = 0; i < pcm->samples.size(); ++i) {
    pcm->samples[i] = static_cast<std::int16_t>(p[2 * i] | p[2 * i + 1] << 8);
  }
  Asset a;
  a.kind = Kind::Buffer;
  a.clip = std::move(pcm);
  a.tried = true;
  return add_asset(std::move(a));
}

SoundId Audio::load_wav_file(const std::string& path) {
  std::optional<Pcm> pcm = read_wav_file(path);
  if (!pcm || pcm->frames() == 0) return kNoSound;
  Asset a;
  a.kind = Kind::Buffer;
  a.path = path;
  a.clip = std::make_shared<const Pcm>(std::move(*pcm));
  a.tried = true;
  return add_asset(std::move(a));
}

void Audio::free_sound(SoundId sound) {
  Asset* a = asset(sound);
  if (!a || a->kind == Kind::Builtin) return;
  a->freed = true;
  release_freed();
}

void Audio::release_freed() {
  std::vector<SoundId> unused;
  {
    std::lock_guard lk(mu_);
    for (const auto& [id, a] : assets_) {
      if (!a.freed) continue;
      const bool playing = std::any_of(voices_.begin(), voices_.end(), [id = id](const Voice& v) { return v.sound == id; });
      if (!playing) unused.push_back(id);
    }
  }
  for (SoundId id : unused) assets_.erase(id);
}

template <class Pred>
void Audio::remove_voices(Pred pred) {
  std::vector<Clip> drop;  // freed after the lock, never on the device thread
  {
    std::lock_guard lk(mu_);
    for (Voice& v : voices_) {
      if (pred(v)) drop.push_back(std::move(v.clip));
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.clip; });
  }
  if (!drop.empty()) release_freed();
}

// --- Voices ---

SoundId Audio::play(SoundId sound, int priority, bool loop) {
  const Asset* a = asset(sound);
  if (!a || a->freed) return kNoSound;
  const Clip& clip = decoded(*a);
  if (!clip) return kNoSound;

  Voice v;
  v.sound = sound;
  v.group = a->group;
  v.clip = clip;
  v.base = static_cast<double>(clip->rate) / kRate;
  v.pitch = a->pitch;
  v.gain = v.gain_target = static_cast<float>(a->gain);
  v.priority = priority;
  v.loop = loop;

  Clip stolen;
  SoundId id;
  {
    std::lock_guard lk(mu_);
    const auto live = std::count_if(voices_.begin(), voices_.end(), [](const Voice& x) { return !x.done; });
    if (live >= kMaxVoices) {
      Voice* victim = nullptr;
      for (Voice& x : voices_) {
        if (x.done) continue;
        if (!victim || x.priority < victim->priority || (x.priority == victim->priority && x.order < victim->order)) {
          victim = &x;
        }
      }
      if (!victim || victim->priority > priority) return kNoSound;
      stolen = std::move(victim->clip);
      std::erase_if(voices_, [](const Voice& x) { return !x.clip; });
    }
    id = v.id = next_id_++;
    v.order = voice_order_++;
    voices_.push_back(std::move(v));
  }
  if (stolen) release_freed();
  return id;
}

void Audio::stop(SoundId id) {
  bool is_voice;
  {
    std::lock_guard lk(mu_);
    is_voice = voice(id) != nullptr;
  }
  if (is_voice) {
    remove_voices([id](const Voice& v) { return v.id == id; });
  } else if (asset(id)) {
    remove_voices([id](const Voice& v) { return v.sound == id; });
  }
}

void Audio::stop_group(std::string_view group) {
  const int g = group_index(group);
  if (g >= 0) remove_voices([g](const Voice& v) { return v.group == g; });
}

void Audio::stop_all() {
  remove_voices([](const Voice&) { return true; });
}

bool Audio::is_playing(SoundId id) const {
  std::lock_guard lk(mu_);
  if (const Voice* v = voice(id)) return !v->done;
  return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.sound == id && !v.done; });
}

double Audio::length(SoundId id) const {
  {
    std::lock_guard lk(mu_);
    if (const Voice* v = voice(id)) return v->done ? 0.0 : v->clip->seconds();
  }
  const Asset* a = asset(id);
  if (!a || a->freed) return 0;
  const Clip& clip = decoded(*a);
  return clip ? clip->seconds() : 0.0;
}

double Audio::shown_position(const Voice& v) const {
  if (!device_ || v.paused || last_mix_frames_ == 0) return v.pos;
  // The last buffer plays out over its own length from the moment it was mixed.
  const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last_mix_ticks_) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
  const double frac = std::clamp(elapsed * kRate / last_mix_frames_, 0.0, 1.0);
  const double n = static_cast<double>(v.clip->frames());
  double p = v.shown_from + v.shown_adv * frac;
  if (p >= n) p = v.loop ? std::fmod(p, n) : n;
  return p;
}

double Audio::position(SoundId id) const {
  std::lock_guard lk(mu_);
  const Voice* v = voice(id);
  if (!v || v->done) return 0;
  return shown_position(*v) / v->clip->rate;
}

void Audio::set_gain(SoundId id, double gain, double ms) {
  const float g = static_cast<float>(std::max(0.0, gain));
  {
    std::lock_guard lk(mu_);
    if (Voice* v = voice(id)) {
      v->gain_target = g;
      if (ms <= 0) {
        v->gain = g;
        v->ramp_left = 0;
      } else {
        v->ramp_left = std::max(1L, std::lround(ms * kRate / 1000.0));
        v->gain_step = (g - v->gain) / static_cast<float>(v->ramp_left);
      }
      return;
    }
  }
  if (Asset* a = asset(id)) a->gain = g;
}

double Audio::gain(SoundId id) const {
  {
    std::lock_guard lk(mu_);
    if (const Voice* v = voice(id)) return v->gain;
  }
  const Asset* a = asset(id);
  return a ? a->gain : 0.0;
}

void Audio::set_pitch(SoundId id, double pitch) {
  const double p = std::clamp(pitch, kMinPitch, kMaxPitch);
  {
    std::lock_guard lk(mu_);
    if (Voice* v = voice(id)) {
      v->pitch = p;
      return;
    }
  }
  if (Asset* a = asset(id)) a->pitch = p;
}

double Audio::pitch(SoundId id) const {
  {
    std::lock_guard lk(mu_);
    if (const Voice* v = voice(id)) return v->pitch;
  }
  const Asset* a = asset(id);
  return a ? a->pitch : 0.0;
}

void Audio::pause(SoundId id) {
  std::lock_guard lk(mu_);
  if (Voice* v = voice(id)) v->paused = true;
}

void Audio::resume(SoundId id) {
  std::lock_guard lk(mu_);
  if (Voice* v = voice(id)) v->paused = false;
}

bool Audio::is_paused(SoundId id) const {
  std::lock_guard lk(mu_);
  const Voice* v = voice(id);
  return v && !v->done && v->paused;
}

void Audio::pause_all() {
  std::lock_guard lk(mu_);
  for (Voice& v : voices_) v.paused = true;
}

void Audio::resume_all() {
  std::lock_guard lk(mu_);
  for (Voice& v : voices_) v.paused = false;
}

// --- Clock and mix ---

void Audio::advance_voice(Voice& v) {
  // In source frames, so that whole rates give whole steps and exact positions.
  v.pos += v.clip->rate * v.pitch / kFps;
  if (v.ramp_left > 0) {
    if (v.ramp_left <= kFrameSamples) {
      v.gain = v.gain_target;
      v.ramp_left = 0;
    } else {
      v.gain += v.gain_step * kFrameSamples;
      v.ramp_left -= kFrameSamples;
    }
  }
  const double n = static_cast<double>(v.clip->frames());
  // Rates that are not a multiple of 60 step in fractions; rounding must not cost a frame.
  if (v.pos + 1e-6 >= n) {
    if (v.loop) {
      v.pos = std::fmod(v.pos, n);
    } else {
      v.done = true;
    }
  }
}

void Audio::advance_frame() {
  if (!device_) {
    std::lock_guard lk(mu_);
    for (Voice& v : voices_) {
      if (!v.done && !v.paused) advance_voice(v);
    }
  }
  remove_voices([](const Voice& v) { return v.done; });
}

void Audio::mix_voice(Voice& v, float* out, int frames) {
  const double step = v.base * v.pitch;
  if (v.clip->channels == 1) {
    mix_clip<1>(*v.clip, v.pos, v.gain, v.gain_step, v.gain_target, v.ramp_left, step, v.loop, v.done, out, frames);
  } else {
    mix_clip<2>(*v.clip, v.pos, v.gain, v.gain_step, v.gain_target, v.ramp_left, step, v.loop, v.done, out, frames);
  }
}

void Audio::mix(float* out, int frames) {
  std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
  {
    std::lock_guard lk(mu_);
    for (Voice& v : voices_) {
      v.shown_from = v.pos;
      v.shown_adv = 0;
      if (v.done || v.paused) continue;
      mix_voice(v, out, frames);
      v.shown_adv = frames * v.base * v.pitch;
    }
    if (device_) last_mix_ticks_ = SDL_GetPerformanceCounter();
    last_mix_frames_ = frames;
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace plat
