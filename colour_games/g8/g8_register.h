#pragma once
// The laundry's registration.
namespace plat {
class Engine;
}

// Fills room_g8 (its controller and creation code), adds the game's restart and hint
// rows and the analytics' reader of its task count.
void register_g8(plat::Engine& engine);
