#pragma once
// The shorts: their shared machinery (shorts/core) and the scene families (shorts/scenes/<family>).
namespace plat {
class Engine;
}

// Registers the folder group's objects, fills its rooms and adds its per-room rows.
void register_shorts(plat::Engine& engine);
