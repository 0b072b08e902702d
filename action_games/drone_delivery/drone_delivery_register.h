#pragma once
namespace plat {
class Engine;
}
// room_g13: the controller and the background, the restart row and the drone hint's row.
void register_drone_delivery(plat::Engine& engine);
