#pragma once
namespace plat {
class Engine;
}

// Fills room_g5 and its rows in the shell's tables (restart, idle hint).
void register_g5(plat::Engine& engine);
