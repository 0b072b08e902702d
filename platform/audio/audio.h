#pragma once
// The game's audio: built-in sounds by name, OGG streams and 16-bit PCM buffer
// sounds, played as voices by our own mixer (48 kHz stereo float).
//
// A stream is not decoded when it is opened: each of its voices decodes its own copy
// of the file as it plays, kept half a second ahead of the mix by the main thread
// (advance_frame, and a silent mixer's mix()), so opening many long streams holds
// no samples. Damage found while a stream decodes silences that voice from there on
// (one debug line); the voice still ends on time.
//
// Two clocks. With a device, the SDL audio callback pulls the mix on its own thread
// and a voice's position advances smoothly between device buffers. Without one (a
// headless run, or no device could be opened) the mixer is silent and clocked by
// frames: advance_frame() moves every playing voice on by exactly 1/60 s, so
// lengths and positions are exact in tests.
//
// Reach it as eng().global<plat::Audio>(): it is made on first use from the run
// configuration (headless: silent; built-in sounds from the asset folder) and
// hooks the engine's frame end, so no app code installs it. The asset folder's
// index is {"sounds":{"snd_click":{"file":"sounds/snd_click.ogg","group":"game"}}}
// (OGG or WAV files); a name not listed, or whose file is missing, gives none. Tests and tools may
// also make their own with AudioOptions; such an instance hooks nothing.
//
// Sounds (assets) and voices (playing instances) take their handles from one
// counter: never 0, never reused in a run; kNoSound (-1) is none. Calls that take
// "a handle or an asset" accept either. Call everything from the main thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/pcm.h"

namespace plat {

using SoundId = int;
constexpr SoundId kNoSound = -1;

struct AudioOptions {
  bool device = false;    // open the SDL audio device; false: silent, clocked by frames
  std::string asset_dir;  // built-in sounds from "<asset_dir>/sounds.json"; "" for none
};

class Audio {
 public:
  static constexpr int kRate = 48000;                // output frames per second
  static constexpr int kFrameSamples = kRate / 60;   // output frames per game frame
  static constexpr int kMaxVoices = 64;              // beyond this, priority decides

  // Made by eng().global<Audio>(): see above. With no engine running: silent,
  // without built-in sounds, hooked to nothing.
  Audio();
  explicit Audio(const AudioOptions& opt);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // True when the mixer plays on a device; false when silent and frame-clocked.
  bool on_device() const { return device_ != 0; }

  // --- Sounds ---
  // A built-in sound by name, or kNoSound when there is none.
  SoundId find(std::string_view name) const;
  // A sound that can be played (a freed one no longer exists).
  bool exists(SoundId sound) const;
  // A built-in sound's name; "" for streams, buffer sounds and unknown handles.
  std::string name(SoundId sound) const;
  // Decodes every built-in sound of a group ("game", "shorts") now. Sounds of a
  // group not loaded are decoded on their first use, so nothing waits for a load.
  void load_group(std::string_view group);
  // Opens an OGG Vorbis file as a sound that decodes as it plays; kNoSound when the
  // file is missing or its headers do not read.
  SoundId open_stream(const std::string& path);
  // A sound from `size` bytes of signed 16-bit little-endian mono samples at `offset`
  // in `buffer`, played at `rate` Hz. The bytes are copied and bounded by the buffer.
  // kNoSound when that leaves no whole sample or the rate is not positive.
  SoundId create_buffer_sound(std::span<const std::uint8_t> buffer, int rate, std::size_t offset,
                              std::size_t size);
  // A WAV file (see read_wav) as a buffer sound; kNoSound when the file is missing,
  // broken or empty.
  SoundId load_wav_file(const std::string& path);
  // Frees a stream or buffer sound. While a voice of it plays, the release waits
  // until the last one ends; the sound stops existing at once. Built-in sounds stay.
  void free_sound(SoundId sound);
  // Sounds the mixer knows, releases that wait for their voices included.
  std::size_t held_sounds() const { return assets_.size(); }

  // --- Voices ---
  // Starts a voice at the sound's gain and pitch; kNoSound when the sound cannot
  // play, or when kMaxVoices play and none has a priority at or below `priority`
  // (otherwise the lowest-priority, oldest voice makes room).
  SoundId play(SoundId sound, int priority, bool loop);
  // A voice, or every voice of a sound.
  void stop(SoundId id);
  // Every voice of every sound of the group.
  void stop_group(std::string_view group);
  void stop_all();
  // A voice that has not ended or been stopped (paused counts as playing), or any
  // such voice of a sound.
  bool is_playing(SoundId id) const;
  // Seconds; 0 for an ended voice or an unknown handle.
  double length(SoundId id) const;
  // Seconds into a playing voice (paused: where it stands); 0 for anything else.
  double position(SoundId voice) const;
  // A voice's gain now, or ramped linearly over `ms` milliseconds; a sound's gain for
  // its later voices. Negative gains are 0; above 1 the mix clips at full scale.
  void set_gain(SoundId id, double gain, double ms = 0);
  double gain(SoundId id) const;
  // Playback speed factor (1 = as recorded) of a voice, or of a sound's later voices.
  void set_pitch(SoundId id, double pitch);
  double pitch(SoundId id) const;
  void pause(SoundId voice);
  void resume(SoundId voice);
  bool is_paused(SoundId voice) const;
  void pause_all();
  void resume_all();

  // --- Clock and mix ---
  // Once per game frame (the engine's frame end calls it for the global instance):
  // silent, moves every unpaused voice on by 1/60 s; always, releases ended voices.
  void advance_frame();
  // Mixes `frames` stereo frames (interleaved L R) into `out`, clipped to [-1, 1],
  // and moves the voices on by as much. The device callback calls it; tests and
  // benchmarks may call it on a silent mixer.
  void mix(float* out, int frames);

 private:
  using Clip = std::shared_ptr<const Pcm>;
  enum class Kind { Builtin, Stream, Buffer };
  struct StreamInfo {
    std::string path;
    int rate = 0, channels = 0;
    std::uint64_t frames = 0;
  };
  // A stream voice's decoder and the decoded samples ahead of it. The decoder is the
  // main thread's; the samples are read by the mix under mu_.
  struct Feed;
  struct Asset {
    Kind kind = Kind::Builtin;
    std::shared_ptr<const StreamInfo> stream;  // streams only
    std::string name;
    std::string path;  // built-in: the file decoded on first use
    int group = -1;
    mutable Clip clip;  // empty until decoded
    mutable bool tried = false;
    bool freed = false;  // released once its last voice ends
    double gain = 1, pitch = 1;
  };
  struct Voice {
    SoundId id = kNoSound;
    SoundId sound = kNoSound;
    int group = -1;
    Clip clip;                               // memory sounds
    std::shared_ptr<Feed> feed;              // streams
    double frames = 0;                       // the sound's length in source frames
    int rate = 0;                            // its frames per second
    double pos = 0;                          // source frames (streams: not wrapped by loops)
    double shown_from = 0, shown_adv = 0;    // device: pos before the last buffer, and its advance
    double base = 1;                         // source frames per output frame at pitch 1
    double pitch = 1;
    float gain = 1, gain_target = 1, gain_step = 0;
    long ramp_left = 0;                      // output frames
    int priority = 0;
    std::uint64_t order = 0;
    bool loop = false, paused = false, done = false;
  };

  static void device_callback(void* self, std::uint8_t* stream, int len);
  // Decodes every stream voice half a second ahead of where it plays (main thread).
  void feed_streams();
  static void mix_voice(Voice& v, float* out, int frames);
  // Silent clock: one game frame.
  static void advance_voice(Voice& v);

  void open_device();
  void register_builtins(const std::string& asset_dir);
  SoundId add_asset(Asset a);
  const Clip& decoded(const Asset& a) const;
  Asset* asset(SoundId id);
  const Asset* asset(SoundId id) const;
  Voice* voice(SoundId id);
  const Voice* voice(SoundId id) const;
  int group_index(std::string_view group) const;
  double shown_position(const Voice& v) const;
  // Removes voices matching pred (under the lock); their data is dropped after it.
  template <class Pred>
  void remove_voices(Pred pred);
  void release_freed();

  SoundId next_id_ = 1;
  std::unordered_map<SoundId, Asset> assets_;
  std::unordered_map<std::string, SoundId> by_name_;
  std::vector<std::string> groups_;

  // Shared with the device callback: voices_ and the mix clock below. The callback
  // holds it while it mixes one device buffer; nothing decodes or frees under it.
  mutable std::mutex mu_;
  std::vector<Voice> voices_;
  std::uint64_t voice_order_ = 0;
  std::uint64_t last_mix_ticks_ = 0;  // performance counter at the last device buffer
  int last_mix_frames_ = 0;

  std::uint32_t device_ = 0;
  std::shared_ptr<char> alive_;  // lets the engine hook outlive this instance safely
};

}  // namespace plat
