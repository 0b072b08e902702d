#pragma once
// The action mini-games (room_g9 to room_g14), one folder each (action_games/race, ...).
namespace plat {
class Engine;
}

// Registers the folder group's objects, fills its rooms and adds its per-room rows.
void register_action_games(plat::Engine& engine);
