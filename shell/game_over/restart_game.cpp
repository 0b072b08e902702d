/*
 * Keeps one map of restart routines per engine, keyed by room name, and runs a room's routine on
 * request. Both kinds of routine share the map; one without a parameter is wrapped to drop
 * `force`.
 */
#include "shell/game_over/restart_game.h"

#include <map>

#include "platform/runtime/engine.h"

namespace {

struct RestartRows {
  std::map<std::string, std::function<void(bool)>> rows;
};

RestartRows& rows() { return plat::eng().global<RestartRows>(); }

}  // namespace

void register_restart_row(const std::string& room, std::function<void(bool force)> row) {
  rows().rows[room] = std::move(row);
}

void register_restart_row(const std::string& room, std::function<void()> row) {
  if (!row) {
    // Stored as an empty row: a wrapper around nothing would still test as callable, and
    // restart_game would call it and throw instead of returning false.
    register_restart_row(room, std::function<void(bool)>());
    return;
  }
  register_restart_row(room, [row = std::move(row)](bool) { row(); });
}

bool restart_game(const std::string& room, bool force) {
  auto& table = rows().rows;
  auto it = table.find(room);
  if (it == table.end() || !it->second) return false;
  // A copy: the row may register rows of its own.
  std::function<void(bool)> row = it->second;
  row(force);
  return true;
}

bool restart_game() { return restart_game(plat::eng().room_name()); }
