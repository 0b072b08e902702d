#pragma once
namespace plat {
class Engine;
}

// Fills room_galery and places the gallery button's controller in room_g5.
void register_gallery(plat::Engine& engine);
