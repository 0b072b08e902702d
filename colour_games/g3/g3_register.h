#pragma once
// The ocean game's registration.
namespace plat {
class Engine;
}

// Places the controller in room_g3 and fills the game's restart and hint rows.
void register_g3(plat::Engine& engine);
