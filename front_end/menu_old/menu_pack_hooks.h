#pragma once
// The game-pack downloads as the main menus see them. The downloader's pack table
// (`for_load`), its network flag (`internet_state`) and the pack's progress overlay
// (`progress_bar`) plug in here; until they do, every game needs no pack, the
// network reads as down for the spinner and no overlay opens.
#include <functional>
#include <optional>
#include <string>

namespace plat {
class Engine;
}

// A game's pack: its path and whether it is on the device.
struct MenuPack {
  std::string res;
  bool ready = false;
};

struct MenuPackHooks {
  // The first pack whose game room is `room`; nothing when that game needs none.
  std::function<std::optional<MenuPack>(const std::string& room)> pack_for_room = [](const std::string&) {
    return std::optional<MenuPack>();
  };
  // The network as the downloader last read it.
  std::function<bool()> internet_state = [] { return false; };
  // Opens the pack's progress overlay (it centres itself) at depth -1000.
  std::function<void(const std::string& res)> open_progress_bar = [](const std::string&) {};
  // Removes every progress overlay of the pack.
  std::function<void(const std::string& res)> remove_progress_bars = [](const std::string&) {};
};

MenuPackHooks& menu_pack_hooks();
