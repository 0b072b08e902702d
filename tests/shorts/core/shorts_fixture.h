/*
 * Each test gets its own game standing in a plain room, with no store until it calls fresh. That
 * call deletes the saved file, resets the shared globals, seeds the generator and runs the
 * launcher's two steps, palette first. The other helpers read and write those same globals, so a
 * reference taken from entry is good only until the next set-up replaces the map.
 */
#pragma once
// A bare game with the shorts' rooms, a fresh learning store and helpers to set its
// entries and lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/json_file.h"
#include "shell/globals.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/core/shorts_store.h"
#include "tests/support/test_game.h"

namespace shorts_test {

namespace ce = color_entry;

// Scenes 0 to 19 without 7: the 19 scenes in the order a new store holds them.
inline const std::vector<int> kNewRotation = {19, 9, 2, 8, 4, 1, 0, 13, 12, 15, 6, 16, 18, 17, 11, 14, 3, 10, 5};

inline std::vector<int> ints(const plat::Json& list) {
  std::vector<int> out;
  for (const plat::Json& v : list) out.push_back(v.get<int>());
  return out;
}

struct ShortsTest : ::testing::Test {
  test::TestGame game{test::bare_options()};

  void SetUp() override {
    game.engine().define_room("room_test");
    for (int s = 0; s < 20; ++s) game.engine().define_room(room(s));
    game.start("room_test");
    shell_globals().current_mod = "en";
  }

  static std::string room(int scene) { return "rm_short_" + std::to_string(scene) + "_land"; }
  // A failed ASSERT leaves only this helper, and the calling test runs on.
  void go(const std::string& name) {
    game.engine().room_goto(name);
    game.step();
    ASSERT_EQ(game.engine().room_name(), name);
  }
  std::string path() const { return plat::data_path(kShortsMapFile); }

  // The launcher's set-up on a fresh run: the palette, then the store.
  void launcher_setup() {
    shorts_build_palette();
    shorts_store_load();
  }
  // A new run on a new store, seeded.
  void fresh(std::uint64_t seed) {
    // remove_all also clears a folder that a test has put in the file's place.
    std::filesystem::remove_all(path());
    // Must come before the set-up: a palette already built is kept, with its old language.
    shorts_globals() = ShortsGlobals{};
    game.engine().rng().seed(seed);
    launcher_setup();
  }
  plat::Json& entry(int i) { return shorts_colors()[static_cast<std::size_t>(i)]; }
  void set_all_introduced() {
    for (plat::Json& e : shorts_colors()) e[ce::col_not_show] = 0;
  }
  void set_queue(const std::vector<int>& q) { games_list_shuff() = q; }
  // Takes colour and name from the entry, so the store must be loaded first.
  void force_target(int index) {
    shorts_globals().shorts_debug = true;
    shorts_globals().short_color = entry(index)[ce::col].get<int>();
    shorts_globals().short_color_name = entry(index)[ce::col_name].get<std::string>();
  }
  int lines_equal(const std::string& line) const {
    int n = 0;
    for (const std::string& l : game.debug_lines()) n += l == line;
    return n;
  }
};

}  // namespace shorts_test
