#pragma once
namespace plat {
class Engine;
}

// Fills room_g14 (layers, world, placed cannon and background, creation code)
// and adds the game's types to plat::TypeRegistry.
void register_birds_attack(plat::Engine& engine);
