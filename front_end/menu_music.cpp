/*
 * Plays one looped sound and keeps its voice number in a global of the engine, which pause, resume
 * and stop then act on. At -1 those three do nothing. Pausing leaves the number in place, so the
 * resume finds the same voice.
 */
#include "front_end/menu_music.h"

#include "platform/runtime/engine.h"
#include "shell/game_over/cycle_hooks.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"

namespace {

struct MenuMusic {
  int voice = -1;
};

MenuMusic& music() { return plat::eng().global<MenuMusic>(); }

}  // namespace

void menu_music_start() {
  const ShellGlobals& g = shell_globals();
  const int sound = sound_named("snd_music");
  // Asks the mixer, not the kept voice, so a second start neither doubles the loop nor overwrites
  // its number.
  if (sound == -1 || game_audio().is_playing(sound)) return;
  if (g.music == 0 || g.voice == 0) return;
  music().voice = game_audio().play(sound, 1, true);
}

void menu_music_pause() {
  if (music().voice != -1) game_audio().pause(music().voice);
}

void menu_music_resume() {
  if (music().voice != -1) game_audio().resume(music().voice);
}

void menu_music_stop() {
  if (music().voice != -1) game_audio().stop(music().voice);
  music().voice = -1;
}

int menu_music_voice() { return music().voice; }

void install_menu_music_hooks(plat::Engine& engine) {
  CycleHooks& h = engine.global<CycleHooks>();
  h.pause_menu_music = [] { menu_music_pause(); };
  h.resume_menu_music = [] { menu_music_resume(); };
}
