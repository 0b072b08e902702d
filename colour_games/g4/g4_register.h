#pragma once
// The right-colour game's registration.
namespace plat {
class Engine;
}

// Fills room_g4 (its creation code) and adds the game's restart row.
void register_g4(plat::Engine& engine);
