/*
 * Keeps one restart routine per room in a map that belongs to the engine, and runs it by room
 * name. Registering a room again replaces its routine, and an empty routine counts as having none.
 */
#include "shell/restart_game.h"

#include <map>

#include "platform/runtime/engine.h"

namespace {

struct RestartRows {
  std::map<std::string, std::function<void()>> rows;
};

RestartRows& rows() { return plat::eng().global<RestartRows>(); }

}  // namespace

void register_restart_row(const std::string& room, std::function<void()> row) { rows().rows[room] = std::move(row); }

bool restart_game(const std::string& room) {
  auto& table = rows().rows;
  auto it = table.find(room);
  if (it == table.end() || !it->second) return false;
  // A copy: the row may register rows of its own.
  std::function<void()> row = it->second;
  row();
  return true;
}

bool restart_game() { return restart_game(plat::eng().room_name()); }
