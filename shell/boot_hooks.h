#pragma once
// The boot's calls into work that lands later. Each does the least until that work
// replaces its body.
#include <string>

// Start room: loads the `game` audio group.
void hook_load_audio_group();
// Start room: builds the colour table `cols` (constant so far: nothing to build).
void hook_build_cols();
// `start`: starts the analytics SDK.
void hook_analytics_sdk_start();
// `start`: fits the view to the display (`setup_view`).
void hook_setup_view();
// `start`: plays `snd_start_logo` once at priority 10, directly (not through `snd`).
void hook_play_logo_sound();
// `start`'s drawing: clears the screen to the colour (red in the low byte).
void hook_clear_screen(int colour);
// `start` leaving: frees the logo image.
void hook_free_logo(int image);
// `room_goto_f`: frees the run-time images (`free_res`).
void hook_free_res();
// The main menu in force (`main_menu_room`).
std::string hook_main_menu_room();
// The room left last (`room_pre`, kept by `Mediation`).
std::string hook_room_pre();
// The fitted view's left and top edges (`view_x`, `view_y`) in room units.
double hook_view_x();
double hook_view_y();
// `variable`'s room start: `block_pressed` = false on every `button_parent`.
void hook_unblock_buttons();
// Stops the sound of the handle when it is playing.
void hook_stop_sound(int handle);
// `variable`'s timer 0: releases one voice stream of `stream_queue`.
void hook_release_stream(int stream);
