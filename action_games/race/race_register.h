#pragma once
// The bear race (room_g9): its objects, the room's creation code and its rows
// in the shell's back-button and hint tables.
namespace plat {
class Engine;
}

void register_race(plat::Engine& engine);
