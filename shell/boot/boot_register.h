#pragma once
// Fills the start room: its creation code and the boot object `start`.
namespace plat {
class Engine;
}

void register_boot(plat::Engine& engine);
