#pragma once
// Chains of sounds with a follow-up routine, and the colour-name voice.
#include <functional>
#include <optional>
#include <vector>

#include "platform/runtime/value.h"

// A follow-up routine; it gets the list's values as its arguments (0 to 5 of them).
using ListScript = std::function<void(const std::vector<plat::Value>& args)>;

class player;

// Plays the sounds one after another through `snd`, then runs `script` with `args` (see
// `player`). The player stands off-screen at (-1000, -1000), depth 0.
player* play_list(std::vector<int> sounds, ListScript script = {},
                  std::optional<std::vector<plat::Value>> args = std::nullopt);

// Runs the routine with the list's items as its arguments: no routine, nothing; no list,
// no arguments; more than five items, nothing.
void execute_list(const ListScript& script, const std::optional<std::vector<plat::Value>>& args);

// Says the colour of table row `row` (the white clip for a row outside the table)
// through `snd`, interrupting the line that plays, at gain 2. The voice, or -1.
int play_color_name(int row);
