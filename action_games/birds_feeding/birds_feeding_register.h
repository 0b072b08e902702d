#pragma once
namespace plat {
class Engine;
}

// room_g11's controller, its restart and hint rows and the game's types.
void register_birds_feeding(plat::Engine& engine);
