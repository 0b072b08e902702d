/*
 * Plays one voice file of the current language and reports its end through a callback event. User
 * event 0 starts the file, on_step watches its position to notice the end, and finish destroys the
 * object and raises the event. With the voice switch off or no file found, it finishes at once, so
 * whoever waits is still answered. Leaving a non-persistent room destroys it without the event.
 */
#include "shell/sound/fsnd.h"

#include "platform/runtime/engine.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"

namespace {

constexpr int kStallFrames = 10;
constexpr int kPriority = 10;

bool has_extension(const std::string& name) {
  // Only a dot after the last slash counts: "a.b/cat" has no extension, "a.b/cat.ogg" has one.
  const std::size_t slash = name.rfind('/');
  return name.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

}  // namespace

fsnd::~fsnd() { release(); }

void fsnd::on_user_event(int n) {
  if (n == 0) start_line();
}

void fsnd::start_line() {
  const ShellGlobals& g = shell_globals();
  if (g.voice == 0) {
    finish(true);
    return;
  }
  const bool ext = has_extension(name);
  const std::string file = ext ? name : name + ".ogg";
  // With language "en" and name "cat", file is "cat.ogg" and f_name "en/cat.ogg".
  f_name = g.current_mod + "/" + file;
  sd(name + " " + (ext ? get_ext(name) : std::string()) + " " + f_name);
  const std::string path = voice_file_path(file);
  if (path.empty()) {
    finish(true);
    return;
  }
  plat::Audio& a = game_audio();
  // A pack's WAV goes through the strict reader like every other WAV.
  stream = get_ext(path) == "wav" ? a.load_wav_file(path) : a.open_stream(path);
  sound = a.play(stream, kPriority, false);
  a.set_gain(sound, g.voice);
  is_set = true;
}

void fsnd::on_step() {
  if (!is_set) return;
  plat::Audio& a = game_audio();
  const double p = a.position(sound);
  if (p == pre_pos) {
    // Counts steps in a row without progress; at the tenth the line is ended, so a stuck stream
    // cannot hold the callback back for good.
    if (++kill >= kStallFrames) {
      a.stop(sound);
      sd("KIlll true");
      finish();
      return;
    }
  } else {
    pre_pos = p;
    kill = 0;
  }
  if (p > 0) {
    is_playing = true;
  } else if (is_playing) {
    // Position 0 means either not started or over; is_playing, set once the position has moved,
    // tells them apart.
    a.stop(sound);
    if (pd == 0) {
      finish();
    } else {
      // Stops the position watch during the pause of `pd` frames, after which timer 0 finishes the
      // line.
      is_set = false;
      alarm[0] = pd;
    }
  }
}

void fsnd::on_timer(int n) {
  if (n == 0) finish();
}

void fsnd::on_destroy() { release(); }

void fsnd::on_room_end() {
  plat::Engine& e = plat::eng();
  if (e.room() && !e.room_persistent(*e.room())) e.destroy(this);
}

void fsnd::finish(bool callback_first) {
  // Copied first, since the callback may be raised after this object has been given up for
  // destruction.
  const EventCallback cb = cb_obj;
  const int ev = cb_ev;
  if (callback_first) cb.raise(ev);
  plat::eng().destroy(this);
  if (!callback_first) cb.raise(ev);
}

void fsnd::release() {
  if (!plat::has_engine()) return;
  if (plat::Audio* a = plat::eng().find_global<plat::Audio>()) {
    a->stop(sound);
    a->free_sound(stream);  // the mixer keeps it until its voice has ended
  }
  // Cleared handles keep a second release, from the destructor after on_destroy, from touching the
  // same sound again.
  sound = stream = -1;
}
