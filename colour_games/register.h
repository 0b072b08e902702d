#pragma once
// The colour mini-games (room_g1 to room_g8), one folder each (colour_games/gN).
namespace plat {
class Engine;
}

// Registers the folder group's objects, fills its rooms and adds its per-room rows.
void register_colour_games(plat::Engine& engine);
