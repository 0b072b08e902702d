#pragma once
// What the shorts need before the first short of a visit: the stage scale, the palette,
// the learning store and the run's counters. The launcher runs it at its creation, the
// debug room without a launcher.
#include <functional>
#include <string>

// The stage scale for a fitted view: 1 by default; a view at least as high as wide
// gives width / 640, at most 1.25; a wider one height / 640, at most 1.15 (never below 0).
double shorts_stage_scale(double view_width, double view_height);

// `g_scale` from the view fitted now, the palette when the run has none, the store
// loaded or created (an empty queue refilled), `is_game_restart` false, then `pick`
// (the launcher's pick of the first short), then `first_game_counter` 0.
void prepare_shorts(const std::function<void()>& pick = {});

// The room of a scene: "rm_short_" + scene + "_land".
std::string short_room_name(int scene);
// The scene of a room named so, 0 to 19; -1 for any other room.
int short_room_scene(const std::string& room);
