#pragma once
// The mix-colours game's registration.
namespace plat {
class Engine;
}

// Fills room_g7 (the mixing can and the creation code) and adds the game's rows: the
// restart, the game-over step, the idle hint and the pick-up sound of the drag base; the
// two cans are known by name.
void register_g7(plat::Engine& engine);
