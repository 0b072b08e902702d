/*
 * Prepares a test game with its save and level texts and nine flask images, and only then lets the
 * room build itself from them. The plain case, a built-in level by number in mode 0, is a thin
 * wrapper that writes the save text and goes the same way.
 */
#pragma once
// room_g14 entered directly on a level chosen through "save.ini", with the
// images the builder measures (the recording graphics knows none of its own).
#include <functional>
#include <memory>
#include <string>

#include "action_games/birds_attack/g14_globals.h"
#include "action_games/birds_attack/g14_objects.h"
#include "platform/files/files.h"
#include "platform/runtime/graphics.h"
#include "shell/globals.h"
#include "tests/support/test_game.h"

namespace g14test {

// The images, the JSON flag and the `before_start` hook all have to be in place before `start`,
// since the room is built there. An empty text adds no file, so an empty `save_ini` stands for a
// first start without a save.
inline std::unique_ptr<test::TestGame> game_on(const std::string& save_ini, bool json_mode = false,
                                               const std::string& level_file = "",
                                               const std::function<void()>& before_start = {}) {
  test::TestGameOptions o;
  o.first_room.clear();
  if (!save_ini.empty()) o.files.push_back({"save.ini", save_ini});
  if (!level_file.empty()) o.files.push_back({"wingtoss.json", level_file});
  auto g = std::make_unique<test::TestGame>(o);
  auto& gfx = static_cast<plat::RecordingGraphics&>(g->engine().gfx());
  for (int i = 0; i < 9; ++i) gfx.add_image("spr_flask_" + std::to_string(i), 48, 64, 1, 24, 32);
  shell_globals().g14_json_mode = json_mode;
  if (before_start) before_start();
  g->start("room_g14");
  return g;
}

inline std::unique_ptr<test::TestGame> level(int n) {
  return game_on("[birds_attack]\nmode = 0\ncur_level = " + std::to_string(n) + "\n");
}

}  // namespace g14test
