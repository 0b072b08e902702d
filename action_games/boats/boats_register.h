#pragma once
namespace plat {
class Engine;
}

// room_g10's layout, its restart row and the game's types.
void register_boats(plat::Engine& engine);
