/*
 * Plays sounds by adding voices into a stereo float buffer. Assets are the sounds that can be
 * played and voices are their playings; both take ids from one counter, so many calls accept
 * either. With a device, SDL's thread calls mix and moves the voices on; without one,
 * advance_frame or the caller of mix does. mu_ guards the voices and the decoded stream samples,
 * while assets and decoders belong to the main thread. Streams are decoded ahead by feed_streams
 * outside the lock, and sample memory is released outside it too.
 */
#include "platform/audio/audio.h"

#include "platform/audio/ogg_stream.h"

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
constexpr double kAheadSeconds = 0.5;  // a stream voice's decoded samples ahead of it

// Mixes from `count` frames of samples `s` at `pos`; returns the frames mixed, fewer
// than `frames` when a sound that does not loop runs out (`done`).
template <int Ch>
int mix_clip(const std::int16_t* s, std::size_t count, double& pos, float& gain, float gain_step, float gain_target,
             long& ramp_left, double step, bool loop, bool& done, float* out, int frames) {
  // count must be at least 1 and pos must lie within 0 to count, or this wraps and the reads below
  // leave the samples. Callers see to it: empty clips are never stored, and stream windows are
  // checked first.
  const std::size_t last = count - 1;
  const double n = static_cast<double>(count);
  for (int i = 0; i < frames; ++i) {
    // Blends two neighbouring frames: pos 2.25 gives k 2 and f 0.25, so three quarters of frame 2
    // and one quarter of frame 3.
    const std::size_t k = static_cast<std::size_t>(pos);
    const float f = static_cast<float>(pos - static_cast<double>(k));
    // The last frame blends into the first when looping, which keeps the seam smooth; otherwise it
    // blends with itself.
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
      // Sets the exact target, so that rounding from the many small steps does not stay in the
      // gain.
      if (--ramp_left == 0) gain = gain_target;
    }
    pos += step;
    if (pos >= n) {
      if (!loop) {
        done = true;
        // The end is noticed after frame i was written, hence one more than i.
        return i + 1;
      }
      // A remainder, as one step may pass the whole clip more than once: with 100 frames, 250.5
      // becomes 50.5.
      pos = std::fmod(pos, n);
    }
  }
  return frames;
}

}  // namespace

// The decoding side of one stream voice. Positions are unwrapped: in a looping stream of 1000
// frames, the second pass starts at 1000 and not at 0. Frame u therefore begins at buf[(u - first)
// * channels]. Held by shared_ptr so that feed_streams can work on it without holding the lock.
struct Audio::Feed {
  std::unique_ptr<OggStream> dec;  // main thread only
  std::string path;
  std::size_t channels = 1;
  std::uint64_t decoded_to = 0;  // main thread: the unwrapped frame after the last decoded one
  bool ended = false;            // main thread: the last frame of a voice that does not loop is decoded
  bool silent = false;           // main thread: damaged, nothing more is decoded
  // Under mu_: decoded frames, the first of them at unwrapped frame `first`.
  std::vector<std::int16_t> buf;
  std::uint64_t first = 0;
};

// Without an engine this object has neither built-in sounds nor a device nor a frame hook.
// Headless runs skip the device, and advance_frame then keeps the voices' time.
Audio::Audio() : alive_(std::make_shared<char>(0)) {
  if (!has_engine()) return;
  Engine& e = eng();
  const RunConfig& rc = e.global<RunConfig>();
  register_builtins(rc.asset_dir);
  if (!rc.headless) open_device();
  // The hook may outlive this object. It holds a weak pointer to alive_, which goes with the
  // object, so a later call does nothing instead of using a dead this.
  e.add_hook(Hook::FrameEnd, [alive = std::weak_ptr<char>(alive_), this] {
    if (alive.lock()) advance_frame();
  });
}

// Adds no frame hook, so without a device nothing moves until the caller mixes or advances the
// frames itself.
Audio::Audio(const AudioOptions& opt) : alive_(std::make_shared<char>(0)) {
  register_builtins(opt.asset_dir);
  if (opt.device) open_device();
}

Audio::~Audio() {
  if (device_) {
    // Closing the device first ends the callbacks, so none can run while the members are being
    // destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void Audio::open_device() {
  // Failure here or at the opening below leaves device_ at 0, and the object goes on as a silent
  // mixer.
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
  // SDL opens a device paused; callbacks begin from here on.
  SDL_PauseAudioDevice(device_, 0);
}

void Audio::device_callback(void* self, std::uint8_t* stream, int len) {
  // len is in bytes and a stereo float frame takes 8, so 4096 bytes are 512 frames.
  static_cast<Audio*>(self)->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

void Audio::register_builtins(const std::string& asset_dir) {
  // A missing or malformed list leaves the game without built-in sounds and reports nothing; a bad
  // entry inside a good list is skipped by itself.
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
      // Groups are added at the end and not removed, so the index kept in each asset stays valid.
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
  // Voices draw from the same counter in play, so a sound and a voice never share an id.
  const SoundId id = next_id_++;
  assets_.emplace(id, std::move(a));
  return id;
}

const Audio::Clip& Audio::decoded(const Asset& a) const {
  if (!a.tried) {
    // Set before the attempt, so a file that cannot be read is tried once and not again at each
    // play. A file that decodes to no frames is treated like an unreadable one.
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
  // The pointer holds until voices_ next changes, so callers use it before they let go of mu_.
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

// Decodes the group's sounds now, so that their first play does not have to.
void Audio::load_group(std::string_view group) {
  const int g = group_index(group);
  if (g < 0) return;
  for (const auto& [id, a] : assets_) {
    if (a.group == g) decoded(a);
  }
}

SoundId Audio::open_stream(const std::string& path) {
  // This decoder serves to check the file and read its facts, and closes on return. Each play
  // opens its own, so one stream can sound several times at different positions.
  const std::unique_ptr<OggStream> dec = OggStream::open(path);
  if (!dec) return kNoSound;
  auto info = std::make_shared<StreamInfo>();
  info->path = path;
  info->rate = dec->rate();
  info->channels = dec->channels();
  info->frames = dec->frames();
  Asset a;
  a.kind = Kind::Stream;
  a.path = path;
  a.stream = std::move(info);
  // Keeps decoded() from reading the whole file in as a clip.
  a.tried = true;
  return add_asset(std::move(a));
}

SoundId Audio::create_buffer_sound(std::span<const std::uint8_t> buffer, int rate, std::size_t offset,
                                   std::size_t size) {
  if (rate <= 0 || offset >= buffer.size()) return kNoSound;
  // The test above makes offset smaller than the buffer, so the subtraction cannot wrap. With 100
  // bytes, offset 90 and size 50, 10 bytes remain, which make 5 samples; an odd last byte is
  // dropped.
  size = std::min(size, buffer.size() - offset);
  auto pcm = std::make_shared<Pcm>();
  pcm->rate = rate;
  pcm->channels = 1;
  pcm->samples.resize(size / 2);
  if (pcm->samples.empty()) return kNoSound;
  const std::uint8_t* p = buffer.data() + offset;
  for (std::size_t i = 0; i < pcm->samples.size(); ++i) {
    // Low byte first, and the cast brings the sign back: FF FF is 65535 and becomes -1. The
    // samples are copied, so the sound does not depend on the caller's buffer afterwards.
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

// Marks the sound so that it can no longer be played, but voices already playing it go on. The
// asset itself goes when the last of them is removed. Built-in sounds are not freed.
void Audio::free_sound(SoundId sound) {
  Asset* a = asset(sound);
  if (!a || a->kind == Kind::Builtin) return;
  a->freed = true;
  release_freed();
}

void Audio::release_freed() {
  // Ids are gathered first and erased later: erasing inside the loop would break the iteration,
  // and the memory should go after the lock is released.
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

// Ends each voice that pred picks. It takes mu_ itself, and so does release_freed, so callers must
// not hold the lock.
template <class Pred>
void Audio::remove_voices(Pred pred) {
  // Freed after the lock, never on the device thread.
  std::vector<Clip> drop;
  std::vector<std::shared_ptr<Feed>> feeds;
  {
    std::lock_guard lk(mu_);
    for (Voice& v : voices_) {
      if (!pred(v)) continue;
      drop.push_back(std::move(v.clip));
      feeds.push_back(std::move(v.feed));
    }
    // The moves above left both pointers null, and that marks the voices to erase; a voice made by
    // play has one of the two.
    std::erase_if(voices_, [](const Voice& v) { return !v.clip && !v.feed; });
  }
  // drop gets an entry for stream voices as well, a null one, so it is non-empty whenever a voice
  // was removed.
  if (!drop.empty()) release_freed();
}

// --- Voices ---

SoundId Audio::play(SoundId sound, int priority, bool loop) {
  const Asset* a = asset(sound);
  if (!a || a->freed) return kNoSound;
  Voice v;
  if (a->kind == Kind::Stream) {
    if (!a->stream) return kNoSound;
    auto feed = std::make_shared<Feed>();
    feed->dec = OggStream::open(a->stream->path);
    if (!feed->dec) return kNoSound;  // gone since it was opened
    feed->path = a->stream->path;
    feed->channels = static_cast<std::size_t>(feed->dec->channels());
    v.feed = std::move(feed);
    v.frames = static_cast<double>(a->stream->frames);
    v.rate = a->stream->rate;
  } else {
    // The first play of a built-in sound decodes it here, before the lock, so the device thread is
    // not kept waiting.
    const Clip& clip = decoded(*a);
    if (!clip) return kNoSound;
    v.clip = clip;
    v.frames = static_cast<double>(clip->frames());
    v.rate = clip->rate;
  }
  const bool stream = v.feed != nullptr;
  v.sound = sound;
  v.group = a->group;
  // Source frames per output frame at normal pitch: a sound at half of kRate moves 0.5 frames each
  // time.
  v.base = static_cast<double>(v.rate) / kRate;
  v.pitch = a->pitch;
  // Pitch and gain are copied from the sound, so changing them on the sound later affects new
  // voices, not this one.
  v.gain = v.gain_target = static_cast<float>(a->gain);
  v.priority = priority;
  v.loop = loop;

  Clip stolen;
  std::shared_ptr<Feed> stolen_feed;
  SoundId id;
  {
    std::lock_guard lk(mu_);
    // Finished voices stay in the list until the next advance_frame, so they are left out of the
    // count.
    const auto live = std::count_if(voices_.begin(), voices_.end(), [](const Voice& x) { return !x.done; });
    if (live >= kMaxVoices) {
      Voice* victim = nullptr;
      for (Voice& x : voices_) {
        if (x.done) continue;
        if (!victim || x.priority < victim->priority || (x.priority == victim->priority && x.order < victim->order)) {
          victim = &x;
        }
      }
      // The victim is the live voice of lowest priority, the oldest among equals. With priorities
      // 5, 5 and 8 at the limit, a new 5 replaces the older 5, while a new 4 is refused.
      if (!victim || victim->priority > priority) return kNoSound;
      // Moved to variables outside the locked block, so the samples are released after the lock.
      stolen = std::move(victim->clip);
      stolen_feed = std::move(victim->feed);
      std::erase_if(voices_, [](const Voice& x) { return !x.clip && !x.feed; });
    }
    id = v.id = next_id_++;
    v.order = voice_order_++;
    voices_.push_back(std::move(v));
  }
  if (stolen || stolen_feed) release_freed();
  // Decodes the first stretch at once; otherwise the voice would be silent until the next feed at
  // the end of a frame.
  if (stream) feed_streams();
  return id;
}

// A voice id stops that voice and a sound id stops all voices of the sound. The lock is given back
// before remove_voices, which takes it again.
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
  // A paused voice still counts as playing; a finished one that is not yet removed does not.
  if (const Voice* v = voice(id)) return !v->done;
  return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.sound == id && !v.done; });
}

double Audio::length(SoundId id) const {
  {
    std::lock_guard lk(mu_);
    // Seconds at normal pitch: a changed pitch does not alter the length.
    if (const Voice* v = voice(id)) return v->done || v->rate <= 0 ? 0.0 : v->frames / v->rate;
  }
  const Asset* a = asset(id);
  if (!a || a->freed) return 0;
  if (a->stream) return static_cast<double>(a->stream->frames) / a->stream->rate;
  const Clip& clip = decoded(*a);
  return clip ? clip->seconds() : 0.0;
}

// Estimates what is heard now, with mu_ held by the caller. v.pos jumps by a whole buffer at each
// mix, so the time since that mix is used to move between its start and end: from 1000 with an
// advance of 512, half a buffer later gives 1256.
double Audio::shown_position(const Voice& v) const {
  if (!device_ || v.paused || last_mix_frames_ == 0) return v.pos;
  // The last buffer plays out over its own length from the moment it was mixed.
  const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last_mix_ticks_) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
  // Capped at 1, so a late callback cannot carry the position past what was mixed.
  const double frac = std::clamp(elapsed * kRate / last_mix_frames_, 0.0, 1.0);
  const double n = v.frames;
  double p = v.shown_from + v.shown_adv * frac;
  if (p >= n) p = v.loop ? std::fmod(p, n) : n;
  return p;
}

double Audio::position(SoundId id) const {
  std::lock_guard lk(mu_);
  const Voice* v = voice(id);
  if (!v || v->done || v->rate <= 0) return 0;
  const double p = shown_position(*v);
  // A looping stream counts its frames on past its end.
  return (v->loop && p >= v->frames ? std::fmod(p, v->frames) : p) / v->rate;
}

// On a voice this sets the gain at once or fades it over ms. On a sound ms is ignored and the
// value serves voices started later. Negative gains become 0.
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
        // At least one step, so the division below has no zero. The fade starts from the current
        // gain, so a new fade during an old one makes no jump; from 1 to 0 in 100 steps, each step
        // is -0.01.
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
    // During a fade this is the gain reached so far, not its target.
    if (const Voice* v = voice(id)) return v->gain;
  }
  const Asset* a = asset(id);
  return a ? a->gain : 0.0;
}

void Audio::set_pitch(SoundId id, double pitch) {
  // Zero and negative pitches become 0.01, so a voice neither stands still nor runs backwards.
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
  // Takes voice ids; the id of a sound matches no voice and changes nothing.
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
  // Also wakes voices that were paused one by one.
  for (Voice& v : voices_) v.paused = false;
}

// --- Clock and mix ---

void Audio::advance_voice(Voice& v) {
  // In source frames, so that whole rates give whole steps and exact positions.
  v.pos += v.rate * v.pitch / kFps;
  // Moves the fade on by a whole game frame at once, as if kFrameSamples output frames had been
  // mixed; a fade with no more than that left lands on its target.
  if (v.ramp_left > 0) {
    if (v.ramp_left <= kFrameSamples) {
      v.gain = v.gain_target;
      v.ramp_left = 0;
    } else {
      v.gain += v.gain_step * kFrameSamples;
      v.ramp_left -= kFrameSamples;
    }
  }
  const double n = v.frames;
  // Rates that are not a multiple of 60 step in fractions; rounding must not cost a frame.
  if (v.pos + 1e-6 >= n) {
    if (v.loop) {
      // Streams are not wrapped, because their Feed counts unwrapped frames.
      if (!v.feed) v.pos = std::fmod(v.pos, n);
    } else {
      v.done = true;
    }
  }
}

// With a device the callback moves the voices, and this just clears away finished ones and feeds
// the streams. The removal comes before the feeding, so no decoding is spent on voices that have
// ended.
void Audio::advance_frame() {
  if (!device_) {
    std::lock_guard lk(mu_);
    for (Voice& v : voices_) {
      if (!v.done && !v.paused) advance_voice(v);
    }
  }
  remove_voices([](const Voice& v) { return v.done; });
  feed_streams();
}

// Works in three steps: copy what is needed under the lock, decode without it, then add the
// samples under it again. The device thread therefore never waits for a decoder. Main thread only,
// as it uses the decoders.
void Audio::feed_streams() {
  struct Job {
    std::shared_ptr<Feed> feed;
    double pos;
    bool loop;
    std::uint64_t total;
    int rate;
  };
  std::vector<Job> jobs;
  {
    std::lock_guard lk(mu_);
    for (const Voice& v : voices_) {
      if (v.feed && !v.done && !v.feed->silent)
        jobs.push_back({v.feed, v.pos, v.loop, static_cast<std::uint64_t>(v.frames), v.rate});
    }
  }
  for (Job& j : jobs) {
    Feed& f = *j.feed;
    const auto from = static_cast<std::uint64_t>(std::max(0.0, j.pos));
    // Half a second ahead: at 44100 frames per second, 22050 frames past the voice.
    const std::uint64_t want_to = from + static_cast<std::uint64_t>(j.rate * kAheadSeconds);
    const bool behind = from > f.decoded_to;  // a silent clock ran ahead of the decoding
    if (behind) {
      // A looping stream of 1000 frames at position 2500 seeks to 500; one that does not loop
      // seeks no further than its end.
      if (!f.dec->seek(j.loop ? from % j.total : std::min(from, j.total))) f.silent = true;
      f.decoded_to = from;
      f.ended = !j.loop && from >= j.total;
    }
    std::vector<std::int16_t> got;
    // got holds single samples, so its size is divided by the channels to count frames; each read
    // asks for what is still lacking.
    while (!f.ended && !f.silent && f.decoded_to + got.size() / f.channels < want_to) {
      const std::uint64_t at = f.decoded_to + got.size() / f.channels;
      if (f.dec->read(got, static_cast<std::size_t>(want_to - at)) > 0) continue;
      // Nothing was read, so the file is damaged or at its end. At the end a loop goes back to the
      // start while the frame count runs on, which keeps the positions unwrapped.
      if (f.dec->broken()) {
        f.silent = true;
      } else if (!j.loop) {
        f.ended = true;
      } else if (!f.dec->seek(0)) {
        f.silent = true;
      }
    }
    // Once: a silent feed is not decoded again.
    if (f.silent && has_engine()) eng().log().line("audio: " + f.path + " is damaged; its voice is silent from here");
    {
      std::lock_guard lk(mu_);
      // After a jump the old samples belong to another place, so the window starts afresh at from.
      if (behind) {
        f.buf.clear();
        f.first = from;
      }
      f.buf.insert(f.buf.end(), got.begin(), got.end());
      // One frame before the voice stays, for the interpolation.
      const std::uint64_t keep = from > 0 ? from - 1 : 0;
      if (keep > f.first) {
        // With from 1000, first 900 and two channels, keep is 999, so 99 frames or 198 values go
        // and first becomes 999. The voice may have moved on since from was read, but only
        // forwards, so nothing it still needs is dropped.
        const std::size_t drop = std::min<std::size_t>(static_cast<std::size_t>(keep - f.first) * f.channels, f.buf.size());
        f.buf.erase(f.buf.begin(), f.buf.begin() + static_cast<std::ptrdiff_t>(drop));
        f.first += drop / f.channels;
      }
    }
    f.decoded_to += got.size() / f.channels;
  }
}

// Runs with mu_ held, on the device thread when there is a device, so it uses just the Feed
// members that the lock covers and leaves the decoder alone.
void Audio::mix_voice(Voice& v, float* out, int frames) {
  const double step = v.base * v.pitch;
  if (v.clip) {
    const Pcm& c = *v.clip;
    if (c.channels == 1) {
      mix_clip<1>(c.samples.data(), c.frames(), v.pos, v.gain, v.gain_step, v.gain_target, v.ramp_left, step, v.loop,
                  v.done, out, frames);
    } else {
      mix_clip<2>(c.samples.data(), c.frames(), v.pos, v.gain, v.gain_step, v.gain_target, v.ramp_left, step, v.loop,
                  v.done, out, frames);
    }
    return;
  }
  // A stream: what is decoded ahead of it, then silence where the decoding has not
  // kept up (or the file was damaged), its clock running on all the same.
  Feed& f = *v.feed;
  const std::size_t have = f.buf.size() / f.channels;
  // The place within the window: position 1000.5 with first at 999 gives 1.5.
  double rel = v.pos - static_cast<double>(f.first);
  int mixed = 0;
  if (have > 0 && rel >= 0 && rel < static_cast<double>(have)) {
    // The end of the decoded window is not the end of the sound. It gets its own flag and no
    // looping, so that v.done is not set when the decoding is merely late.
    bool window_end = false;
    mixed = f.channels == 1 ? mix_clip<1>(f.buf.data(), have, rel, v.gain, v.gain_step, v.gain_target, v.ramp_left,
                                          step, false, window_end, out, frames)
                            : mix_clip<2>(f.buf.data(), have, rel, v.gain, v.gain_step, v.gain_target, v.ramp_left,
                                          step, false, window_end, out, frames);
    v.pos = static_cast<double>(f.first) + rel;
  }
  const long left = frames - mixed;
  if (left > 0) {
    // The unfilled part stays silent, but position and fade move on as if it had sounded, so the
    // voice keeps its time and picks up at the right place.
    v.pos += static_cast<double>(left) * step;
    if (v.ramp_left > 0) {
      if (v.ramp_left <= left) {
        v.gain = v.gain_target;
        v.ramp_left = 0;
      } else {
        v.gain += v.gain_step * static_cast<float>(left);
        v.ramp_left -= left;
      }
    }
  }
  if (!v.loop && v.pos >= v.frames) v.done = true;
}

void Audio::mix(float* out, int frames) {
  // A silent mixer is mixed by its caller, on its thread: the decoding keeps up here.
  if (!device_) feed_streams();
  // Voices add to the buffer, so it must start from zero.
  std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
  {
    std::lock_guard lk(mu_);
    for (Voice& v : voices_) {
      // Noted before mixing, with an advance of 0 for voices that are skipped, so that
      // shown_position does not move them.
      v.shown_from = v.pos;
      v.shown_adv = 0;
      if (v.done || v.paused) continue;
      mix_voice(v, out, frames);
      v.shown_adv = frames * v.base * v.pitch;
    }
    // Stored under the same lock as the voices' start and advance, so shown_position sees values
    // that all belong to one mix.
    if (device_) last_mix_ticks_ = SDL_GetPerformanceCounter();
    last_mix_frames_ = frames;
  }
  // Limits the finished sum, not each voice: 0.8 and 0.7 together make 1.5 and come out as 1.
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace plat
