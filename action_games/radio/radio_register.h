#pragma once
namespace plat {
class Engine;
}

// room_g12's placed pieces and creation code, its back, restart and hint rows, and
// the radio's types in the type registry.
void register_radio(plat::Engine& engine);
