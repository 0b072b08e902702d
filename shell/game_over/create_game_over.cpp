#include "shell/game_over/create_game_over.h"

#include <map>

#include "platform/runtime/engine.h"
#include "shell/game_over/button_back.h"
#include "shell/game_over/cycle_hooks.h"
#include "shell/view/fade.h"
#include "shell/game_over/game_over.h"
#include "shell/globals.h"
#include "shell/dialogs/no_internet.h"
#include "shell/game_over/restart_game.h"
#include "shell/view/setup_view.h"

namespace {

constexpr double kCelebrationDepth = -9999;
constexpr double kFadeDepth = -100;
constexpr int kRoundsBeforeAds = 4;

struct GameOverSteps {
  std::map<std::string, GameOverStep> rows;
  GameOverSteps() {
    // The race does not restart: its round end leaves for the menu through the back
    // button, and neither counts nor asks for an ad.
    rows["room_g9"] = [] {
      plat::eng().user_event_all<button_back>(15);
      shell_globals().game_over_show = true;
      return true;
    };
  }
};

GameOverSteps& steps() { return plat::eng().global<GameOverSteps>(); }

}  // namespace

void set_game_over_step(const std::string& room, GameOverStep step) { steps().rows[room] = std::move(step); }

void create_game_over(bool with_fade) {
  plat::Engine& e = plat::eng();
  if (e.exists<game_over>()) return;
  const ViewGlobals& v = view_globals();
  if (shell_globals().game_over_show) {
    if (e.exists<no_internet>()) {
      // The notice goes first; the celebration follows once it has closed, so the
      // round end is not lost.
      e.with<no_internet>([](no_internet& n) { n.alarm[0] = 1; });
      e.create<game_over>(v.view_x + v.view_width / 2, v.view_y + v.view_height / 2, kCelebrationDepth,
                          [](game_over& g) { g.after_notice = true; });
      return;
    }
    e.create<game_over>(v.view_x + v.view_width / 2, v.view_y + v.view_height / 2, kCelebrationDepth);
    return;
  }
  if (with_fade) {
    e.create<fade>(v.view_x, v.view_y, kFadeDepth);
    return;
  }
  game_over_restart(e.room_name());
}

void game_over_restart(const std::string& room) {
  auto& rows = steps().rows;
  if (auto it = rows.find(room); it != rows.end() && it->second && it->second()) return;
  ShellGlobals& g = shell_globals();
  g.inter_game_ctn += 1;
  if (g.inter_game_ctn > kRoundsBeforeAds && cycle_hooks().show_inter_transition(1, room, true)) {
    g.inter_game_ctn = 0;
  } else {
    restart_game(room);
  }
  g.game_over_show = true;
}
