#pragma once
// The parent corner `room_pc_new`: its objects and its layout.
namespace plat {
class Engine;
}

void register_parent_corner(plat::Engine &engine);
