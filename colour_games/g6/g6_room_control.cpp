/*
 * Starts a visit with level 0 and builds the first task, either at once or through timer 0 after
 * the start voice. The flag s.g6 asks for that voice and is cleared when read, so one setting
 * gives one greeting.
 */
#include "colour_games/g6/g6_room_control.h"

#include "colour_games/g6/g6_restart.h"
#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"
#include "shell/sound/snd_controller.h"

void g6_room_control::on_create() {
  ShellGlobals& s = shell_globals();
  // g6_restart counts up from this value, so the reset must come before both ways of reaching it.
  s.lvl = 0;
  if (s.g6 == 1) {
    s.g6 = 0;
    // No voice (switch off, clip missing, another line playing): the task at once.
    const int voice = snd("en_g6_start_feed_animals");
    if (voice != -1) {
      alarm[0] = hold_frames(voice);
      return;
    }
  }
  g6_restart();
}

void g6_room_control::on_timer(int n) {
  if (n == 0) g6_restart();
}

void g6_room_control::on_room_end() {
  plat::Engine& e = plat::eng();
  if (snd_controller* c = e.first<snd_controller>()) c->sound_queue.clear();
  ShellGlobals& s = shell_globals();
  if (s.last_sound != -1) game_audio().stop(s.last_sound);
}
