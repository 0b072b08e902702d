#pragma once
// The front end: menus, the language screen, the parental gate, the parent corner, the outfit cabinet and the age gate.
namespace plat {
class Engine;
}

// Registers the folder group's objects, fills its rooms and adds its per-room rows.
void register_front_end(plat::Engine& engine);
