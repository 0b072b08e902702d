/*
 * Lays the old menu's buttons out in rows chosen by language, then decides which first-run overlay
 * opens. Creation adds the corner button if it is absent and raises custom event 0, which does the
 * rest. The grid must come before the overlay, because an overlay lifts only buttons that already
 * exist.
 */
#include "front_end/menu_old/controller_old_menu.h"

#include "front_end/menu_old/block_everything.h"
#include "front_end/menu_old/button_parent_controll.h"
#include "front_end/menu_old/new_game.h"
#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics.h"
#include "shell/globals.h"
#include "shell/hints/hint_globals.h"
#include "shell/services_globals.h"
#include "shell/utilities/utilities.h"
#include "shell/view/setup_view.h"

namespace {

constexpr int kLauncher = 15;
constexpr double kBadgeIn = 10, kBadgeUp = 20;

bool shorts_language(const std::string& language) { return language == "en" || language == "ru"; }

}  // namespace

std::vector<std::vector<int>> controller_old_menu::rows(const std::string& language) {
  if (shorts_language(language)) return {{1, 2, 3, 4, 5}, {6, 7, kLauncher, 8, 9}, {10, 11, 12, 13, 14}};
  return {{1, 2, 3, 4, 5}, {6, 7, 8, 9}, {10, 11, 12, 13, 14}};
}

void controller_old_menu::on_create() {
  plat::Engine& e = plat::eng();
  if (!e.exists<button_parent_controll>()) {
    const ViewGlobals& v = view_globals();
    e.create<button_parent_controll>(v.view_x + kCornerButton, v.view_y + kCornerButton, kCornerDepth);
  }
  user_event(0);
}

// The event does not clear an earlier grid, so raising it twice would lay a second set of buttons
// over the first.
void controller_old_menu::on_user_event(int n) {
  if (n != 0) return;
  build_grid();
  first_run_overlay();
}

void controller_old_menu::build_grid() {
  plat::Engine& e = plat::eng();
  const ViewGlobals& v = view_globals();
  const std::vector<std::vector<int>> grid = rows(shell_globals().current_mod);
  // Three rows share the height between the margins: a view 700 high leaves 600, so cells are 200
  // high and their centres lie 150, 350 and 550 below the view's top.
  const double cell_h = (v.view_height - 2 * kMarginY) / static_cast<double>(grid.size());
  for (size_t i = 0; i < grid.size(); ++i) {
    // Worked out for each row, so a shorter row spreads over the same width. In a view 1020 wide,
    // 800 remain: five buttons get 160 each and four get 200, with the first centres 190 and 210
    // from the view's left.
    const double cell_w = (v.view_width - 2 * kMarginX) / static_cast<double>(grid[i].size());
    for (size_t j = 0; j < grid[i].size(); ++j) {
      const int number = grid[i][j];
      // A number without a button object leaves its cell empty.
      const plat::ObjectType* t = plat::TypeRegistry::get().find("btn_g" + std::to_string(number));
      if (!t) continue;
      const double cx = v.view_x + kMarginX + cell_w * j + cell_w / 2;
      const double cy = v.view_y + kMarginY + cell_h * i + cell_h / 2;
      const bool launcher = number == kLauncher;
      plat::Instance* b =
          e.create_type(*t, cx, launcher ? cy - kLauncherUp : cy, launcher ? kLauncherDepth : -number);
      if (!b) continue;
      set_anim(*b, "idle");
      if (launcher && services_globals().new_game_shorts != 0) {
        const plat::Graphics& g = e.gfx();
        const double w = g.image_width(b->sprite_index), h = g.image_height(b->sprite_index);
        // The badge sits near the launcher's lower right corner, taking the launcher's position as
        // its centre. A 200 x 160 image at 400, 300 puts it at 490, 360, one depth step in front.
        e.create<new_game>(b->x + w / 2 - kBadgeIn, b->y + h / 2 - kBadgeUp, b->depth - 1);
      }
    }
  }
}

void controller_old_menu::first_run_overlay() {
  plat::Engine& e = plat::eng();
  if (shorts_language(shell_globals().current_mod)) {
    // This branch looks only at its own flag, not at the session count. It returns either way, so
    // these languages do not get the game-1 overlay and its flag is left alone.
    if (!take_first_run_flag("block_everything_except_g_shorts")) return;
    e.create<block_everything_except_g_shorts>(0, 0, kOverlayDepth);
    hint_globals().help = true;
    return;
  }
  open_first_game_overlay();
}
