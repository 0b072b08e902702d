#pragma once
// The right-picture game's registration.
namespace plat {
class Engine;
}

// Fills room_g2 (its layers and its controller) and adds the game's rows: the
// level's step in the game-over cycle, the room restart, the analytics' reader.
void register_g2(plat::Engine& engine);
