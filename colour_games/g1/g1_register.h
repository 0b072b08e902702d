#pragma once
// The colour-of-things game's registration: `room_g1`'s layout and creation
// code, and its rows in the shell's per-room tables (restart, idle hint) and
// the analytics hook.
namespace plat {
class Engine;
}

void register_g1(plat::Engine& engine);
