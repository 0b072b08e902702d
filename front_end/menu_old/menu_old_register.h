#pragma once
// The old main menu's registration.
namespace plat {
class Engine;
}

// Fills `room_menu_old`'s creation code and its hint row, and adds the menu's types
// that others look up by name.
void register_menu_old(plat::Engine& engine);
