#pragma once
// The shell's calls into the services (ads, analytics). The shell never includes the
// services: `install_service_hooks` (services/register.h) puts the real calls in place
// for every engine, the game's and each test's; until then each does the least.
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/value.h"

struct ServiceHooks {
  // One analytics event of a folder and its values (`send_event_values`).
  std::function<void(const std::vector<plat::Value>&)> send_event_values = [](const auto&) {};
  // The interstitial gate (`show_inter_transition`): true when a transition took over.
  std::function<bool(int mode, const std::string& room, bool restart)> show_inter_transition =
      [](int, const std::string&, bool) { return false; };
  // `block_inter_due_to_voice` of `Mediation`.
  std::function<bool()> inter_blocked_by_voice = [] { return false; };
  // Leaves a game for the main menu through the exit transition `win_end`, unless one
  // is already under way. (x, y) is where it is made.
  std::function<void(double x, double y)> leave_through_win_end = [](double, double) {};
};

ServiceHooks& service_hooks();
