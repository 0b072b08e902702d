#pragma once
// Restarting the game of a room. The shell keeps one row per game room; each game
// registers its own (a restart routine of the game, a room restart, or a custom
// event of its controller), so the shell holds no switch over the games.
#include <functional>
#include <string>

// Sets the row of `room` (an asset name such as "room_g4"), replacing an earlier one.
void register_restart_row(const std::string& room, std::function<void()> row);
// The same for a row that reads `force` (forced, the ocean game starts its next task at once).
void register_restart_row(const std::string& room, std::function<void(bool force)> row);

// Runs the row of `room`; false (and nothing done) when the room has none.
bool restart_game(const std::string& room, bool force = false);
// The same for the current room.
bool restart_game();
