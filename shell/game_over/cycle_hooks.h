#pragma once
// The game-over cycle's and the back button's calls into the ad services and into work
// that lands later (the language screen, the menu music). Each entry is the call in
// force; those of later work do the least until it plugs its own in. Tests put probes
// in their place.
#include <functional>
#include <string>

struct CycleHooks {
  // The interstitial gate (`show_inter_transition`): true when an interstitial
  // transition took over (it then restarts the game itself after the ad).
  std::function<bool(int mode, const std::string& room, bool restart)> show_inter_transition;
  // `block_inter_due_to_voice` of `Mediation`: the radio's praise voice holds the fade.
  std::function<bool()> inter_blocked_by_voice;
  // The ad banner hidden and shown again straight through the ad SDK (no banner report).
  std::function<void()> banner_hide;
  std::function<void()> banner_show;
  // The language screen's controller: downloading a pack (`loading`), and clearing
  // `loading`. No download until the language screen lands.
  std::function<bool()> language_loading = [] { return false; };
  std::function<void()> language_stop_loading = [] {};
  // Pause and resume the looped menu music `snd_music`; the front end's menu music
  // plugs them in.
  std::function<void()> pause_menu_music = [] {};
  std::function<void()> resume_menu_music = [] {};

  CycleHooks();
};

// The running game's calls.
CycleHooks& cycle_hooks();
