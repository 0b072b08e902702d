#pragma once
// The game-over cycle's and the back button's calls into work that lands later
// (ads, the exit transition, the language screen, the menu music). Each does the
// least until that work replaces its body.
#include <string>

// The interstitial gate: true when an interstitial transition took over (it then
// restarts the game itself after the ad). False until the gate lands.
bool hook_show_inter_transition(int mode, const std::string& room, bool restart);
// `block_inter_due_to_voice` of `Mediation`: a praise voice holds the radio's fade.
bool hook_inter_blocked_by_voice();
// The ad banner hidden and shown again straight through the ad SDK, so no banner
// report is sent. Nothing until the SDK lands.
void hook_banner_hide();
void hook_banner_show();
// The language screen's controller is downloading a pack (`loading`); false until
// the language screen lands.
bool hook_language_loading();
// Clears the controller's `loading`.
void hook_language_stop_loading();
// Pauses the looped menu music `snd_music`; nothing until the music lands.
void hook_pause_menu_music();
// Restarts the game of `room` by the per-room restart table.
void hook_restart_game(const std::string& room);
