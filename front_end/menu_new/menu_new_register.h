#pragma once
// The new main menu's registration.
namespace plat {
class Engine;
}

// Gives `room_menu_new` its instance layer and creation code, fills its hint row, and
// adds the menu's types that others look up by name.
void register_menu_new(plat::Engine& engine);
