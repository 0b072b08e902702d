#pragma once
// The feed-the-animals game's registration.
namespace plat {
class Engine;
}

// Fills room_g6 (the background first, then the controller) and adds the game's restart
// and idle-hint rows.
void register_g6(plat::Engine& engine);
