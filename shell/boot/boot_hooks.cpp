/*
 * Thin forwarding functions that let the boot code reach sound, analytics, the menu globals and
 * the buttons without depending on them directly. They hold no state of their own.
 */
#include "shell/boot/boot_hooks.h"

#include "platform/runtime/engine.h"
#include "platform/services/analytics_sdk.h"
#include "shell/services_globals.h"
#include "shell/touch/button_parent.h"
#include "shell/sound/snd.h"

void hook_load_audio_group() { game_audio().load_group("game"); }
void hook_analytics_sdk_start() { plat::eng().global<plat::AnalyticsSdk>().start(); }
void hook_play_logo_sound() { game_audio().play(sound_named("snd_start_logo"), 10, false); }
std::string hook_main_menu_room() { return services_globals().main_menu_room; }
std::string hook_room_pre() { return services_globals().room_pre; }
void hook_unblock_buttons() {
  plat::eng().with<button_parent>([](button_parent& b) { b.block_pressed = false; });
}
void hook_stop_sound(int handle) {
  // The check makes a handle whose sound has already ended harmless to pass.
  if (game_audio().is_playing(handle)) game_audio().stop(handle);
}
void hook_release_stream(int stream) { game_audio().free_sound(stream); }
