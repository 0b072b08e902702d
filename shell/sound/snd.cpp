#include "shell/sound/snd.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/files/files.h"
#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shell/boot/language_codes.h"
#include "shell/sound/snd_controller.h"
#include "shell/sound/snd_visualizer.h"
#include "shell/boot/variable.h"

namespace {

// The prefixes of voice clips; not the same list as the offered languages.
constexpr std::array<std::string_view, 20> kClipCodes = {
    "en", "ar", "de", "es", "fr", "he", "in", "it", "hi", "jp",
    "ko", "pl", "pt", "ru", "th", "tr", "vi", "zh", "uk", "fa",
};

constexpr int kStreamKeepFrames = 10 * plat::kFps;

}  // namespace

int hold_frames(int voice) {
  // Rounded up so the queue never opens before the line ends; at least one frame, since
  // a timer armed with 0 never fires and the queue would stay shut.
  const double frames = game_audio().length(voice) * plat::kFps;
  return std::max(1, static_cast<int>(std::ceil(frames - 1e-6)));
}

plat::Audio& game_audio() { return plat::eng().global<plat::Audio>(); }

int sound_named(const std::string& name) { return game_audio().find(name); }

int snd(int sound, bool loop, bool queue, bool interrupt, const std::string& label) {
  if (shell_globals().voice == 0) return plat::kNoSound;
  plat::Audio& a = game_audio();
  if (sound == plat::kNoSound || !a.exists(sound)) return plat::kNoSound;
  if (!label.empty()) snd_vis_add(label);
  if (loop && a.is_playing(sound)) return plat::kNoSound;
  return route_sound(sound, 1, loop, queue, interrupt);
}

int snd(const std::string& name, bool loop, bool queue, bool interrupt, const std::string& label) {
  return snd(sound_named(name), loop, queue, interrupt, label);
}

int route_sound(int sound, int priority, bool loop, bool queue, bool interrupt) {
  plat::Audio& a = game_audio();
  const std::string name = a.name(sound);
  snd_controller* ctl = plat::eng().first<snd_controller>();
  if (!is_localized(name)) return a.play(sound, priority, loop);
  // Before the boot has made the queue, a line still plays in the language in force.
  if (!ctl) return play_color_sound(name.substr(3));

  ShellGlobals& g = shell_globals();
  if (interrupt) {
    if (a.is_playing(g.last_sound)) a.stop(g.last_sound);
  } else if (!ctl->allow_sound) {
    if (queue) ctl->sound_queue.push_back(sound);
    return plat::kNoSound;
  }
  g.last_sound = play_color_sound(name.substr(3));
  ctl->alarm[0] = hold_frames(g.last_sound);
  ctl->allow_sound = false;
  return g.last_sound;
}

bool is_localized(std::string_view name) {
  if (name.size() < 3 || name[2] != '_') return false;
  for (std::string_view c : kClipCodes) {
    if (name.substr(0, 2) == c) return true;
  }
  return false;
}

std::string voice_folder() {
  const std::string& code = shell_globals().current_mod;
  return code != "xx" && usable_language(code) ? code : std::string();
}

std::string voice_file_path(std::string_view file) {
  const std::string folder = voice_folder();
  if (folder.empty()) return {};
  const auto rel = plat::join_inside(folder, file);
  return rel ? plat::read_path(*rel) : std::string();
}

int play_color_sound(const std::string& name) {
  const std::string folder = voice_folder();
  if (folder == "en") {
    const int clip = sound_named("en_" + name);
    return clip == plat::kNoSound ? plat::kNoSound : game_audio().play(clip, 1, false);
  }
  std::string path = voice_file_path(name + ".ogg");
  if (path.empty()) path = voice_file_path(name + ".wav");
  return path.empty() ? plat::kNoSound : play_file(path);
}

std::string get_ext(const std::string& path) { return path.size() <= 3 ? path : path.substr(path.size() - 3); }

int play_file(const std::string& path) {
  const std::string ext = get_ext(path);
  if (ext == "ogg") return play_ogg_file(path);
  if (ext == "wav") return play_wav_file(path);
  if (ext == "mp3") return play_mp3_file(path);
  return plat::kNoSound;
}

int play_ogg_file(const std::string& path) {
  if (!plat::file_exists(path)) return plat::kNoSound;
  plat::Audio& a = game_audio();
  const int stream = a.open_stream(path);
  if (stream == plat::kNoSound) return plat::kNoSound;
  const int voice = a.play(stream, 1, false);
  // `variable` lets the stream go 10 s after the last one opened; the mixer keeps it
  // until its voice ends, so no line is cut.
  if (variable* v = plat::eng().first<variable>()) {
    v->stream_queue.push_back(stream);
    v->alarm[0] = kStreamKeepFrames;
  } else {
    a.free_sound(stream);
  }
  return voice;
}

int play_wav_file(const std::string& path) {
  if (!plat::file_exists(path)) return plat::kNoSound;
  plat::Audio& a = game_audio();
  // A pack's file is outside input: the strict reader refuses a broken header or a
  // size beyond the file instead of reading past it.
  const int sound = a.load_wav_file(path);
  if (sound == plat::kNoSound) return plat::kNoSound;
  const int voice = a.play(sound, 1, false);
  a.free_sound(sound);  // released once the voice ends
  return voice;
}

int play_mp3_file(const std::string&) { return plat::kNoSound; }
