/*
 * Fills the menus' pack hooks with default functions that read the downloader's table and manage
 * the progress overlays. The hooks live as an engine global, so a caller can replace any of them.
 */
#include "front_end/menu_old/menu_pack_hooks.h"

#include "front_end/packs/downloader.h"
#include "front_end/packs/progress_bar.h"
#include "platform/runtime/engine.h"

namespace {
constexpr double kOverlayDepth = -1000;
}  // namespace

MenuPackHooks::MenuPackHooks() {
  pack_for_room = [](const std::string& room) -> std::optional<MenuPack> {
    const std::vector<PackEntry>& packs = downloader_globals().for_load;
    for (size_t i = 0; i < packs.size(); ++i) {
      if (packs[i].room == room) return MenuPack{packs[i].path, packs[i].ready != 0, static_cast<int>(i)};
    }
    return std::nullopt;
  };
  internet_state = [] { return downloader_globals().internet_state; };
  open_progress_bar = [](const std::string& res) {
    // The text is captured by reference, so the initialiser has to run before create returns.
    plat::eng().create<progress_bar>(0, 0, kOverlayDepth, [&res](progress_bar& b) { b.res = res; });
  };
  remove_progress_bars = [](const std::string& res) {
    plat::Engine& e = plat::eng();
    e.with<progress_bar>([&](progress_bar& b) {
      if (b.res == res) e.destroy(&b);
    });
  };
}

MenuPackHooks& menu_pack_hooks() { return plat::eng().global<MenuPackHooks>(); }
