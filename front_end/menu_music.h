#pragma once
// The looped menu music `snd_music`. It plays straight on the mixer, not through the
// voice queue, and keeps the voice of its loop so the back button, the promo-video
// screen, the games and the parent corner can pause, resume and stop that voice.
namespace plat {
class Engine;
}

// Starts the loop unless `snd_music` is already playing; nothing while `music` or
// `voice` is off.
void menu_music_start();
void menu_music_pause();
void menu_music_resume();
void menu_music_stop();
// The loop's voice; -1 none.
int menu_music_voice();

// Puts pause and resume behind the shell's cycle hooks.
void install_menu_music_hooks(plat::Engine& engine);
