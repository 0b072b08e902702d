#pragma once
// The boot's calls into work that lands later. Each does the least until that work
// replaces its body.
#include <string>

// Start room: loads the `game` audio group.
void hook_load_audio_group();
// `start`: starts the analytics SDK.
void hook_analytics_sdk_start();
// `start`: plays `snd_start_logo` once at priority 10, directly (not through `snd`).
void hook_play_logo_sound();
// The main menu in force (`main_menu_room`).
std::string hook_main_menu_room();
// The room left last (`room_pre`, kept by `Mediation`).
std::string hook_room_pre();
// `variable`'s room start: `block_pressed` = false on every `button_parent`.
void hook_unblock_buttons();
// Stops the sound of the handle when it is playing.
void hook_stop_sound(int handle);
// `variable`'s timer 0: releases one voice stream of `stream_queue`.
void hook_release_stream(int stream);
