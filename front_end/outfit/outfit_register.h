#pragma once

namespace plat {
class Engine;
}

// Fills room_change_outfit and registers the cabinet's types.
void register_outfit(plat::Engine& engine);
