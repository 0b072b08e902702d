#pragma once
// The game-pack downloads as the main menus see them: the downloader's pack table
// (`for_load`), its network flag (`internet_state`) and the packs' progress overlay
// (`progress_bar`). Tests put packs of their own in their place.
#include <functional>
#include <optional>
#include <string>

// A game's pack: its path, whether it is on the device, and its row in `for_load`.
struct MenuPack {
  std::string res;
  bool ready = false;
  int index = -1;
};

struct MenuPackHooks {
  MenuPackHooks();
  // The first pack whose game room is `room`; nothing when that game needs none.
  std::function<std::optional<MenuPack>(const std::string& room)> pack_for_room;
  // The network as the downloader last read it.
  std::function<bool()> internet_state;
  // Opens the pack's progress overlay (it centres itself) at depth -1000.
  std::function<void(const std::string& res)> open_progress_bar;
  // Removes every progress overlay of the pack.
  std::function<void(const std::string& res)> remove_progress_bars;
};

MenuPackHooks& menu_pack_hooks();
