#pragma once
// The feed-the-animals game inside the whole game: booted to the main menu with the
// "apple_game" pack, as the pack tool made it, unpacked in the test's pack folder; then
// room_g6 entered with a language, the voice switch and the menu's `g6` chosen by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "colour_games/g6/g6_apple.h"
#include "colour_games/g6/g6_back.h"
#include "colour_games/g6/g6_char.h"
#include "colour_games/g6/g6_restart.h"
#include "platform/files/pack_archive.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"
#include "shell/globals.h"
#include "shell/hints/hint_globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "tests/support/test_game.h"

namespace g6t {

struct Visit {
  std::string language = "en";
  double voice = 1;
  double g6 = 0;
};

// The pack folder of the game, with "apple_game" unpacked from the pack tool's archive.
inline bool unpack_apple_game(test::TestGame& game) {
  namespace fs = std::filesystem;
  const std::string packs = game.data_dir() + "/packs";
  game.engine().global<plat::RunConfig>().pack_dir = packs;
  std::error_code ec;
  fs::create_directories(packs + "/apple_game", ec);
  return plat::extract_pack_archive(std::string(COLOURS_PACKS_DIR) + "/apple_game.zip", packs + "/apple_game").ok;
}

inline std::unique_ptr<test::TestGame> booted_game(bool recording = true, std::uint64_t seed = 1) {
  test::TestGameOptions o = test::returning_player_options(seed);
  auto game = std::make_unique<test::TestGame>(o);
  EXPECT_TRUE(unpack_apple_game(*game));
  if (recording) {
    auto& g = static_cast<plat::RecordingGraphics&>(game->engine().gfx());
    g.add_image("spr_g4_apple", 100, 100, 12, 50, 50);
    g.add_image("spr_ag4_apple", 100, 100, 12, 50, 50);
    g.add_image("spr_g6_back", 1024, 575, 1, 512, 287);
    g.add_image("spr_button_back", 100, 100, 2, 50, 50);
  }
  return game;
}

struct G6Test : ::testing::Test {
  std::unique_ptr<test::TestGame> owned = booted_game();
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();

  void SetUp() override { test::boot_to_menu(game); }

  void enter(const Visit& v = {}) {
    ShellGlobals& s = shell_globals();
    s.current_mod = v.language;
    s.voice = v.voice;
    s.g6 = v.g6;
    services_globals().ad = 0;
    e.room_goto("room_g6");
    game.step();
    ASSERT_EQ(e.room_name(), "room_g6");
  }
  // Steps until the animal has run in and waits.
  void until_waiting(int max = 300) {
    ASSERT_TRUE(game.step_until([&] { return animal() && animal()->block_drag == 0; }, max));
  }

  g6_char* animal() { return game.find<g6_char>(); }
  std::vector<g6_apple*> apples() { return game.all<g6_apple>(); }
  g6_apple* right_apple() {
    for (g6_apple* a : apples()) {
      if (static_cast<int>(a->image_index) == animal()->val) return a;
    }
    return nullptr;
  }
  g6_apple* wrong_apple() {
    for (g6_apple* a : apples()) {
      if (static_cast<int>(a->image_index) != animal()->val) return a;
    }
    return nullptr;
  }
  bool playing(const std::string& name) { return game_audio().is_playing(sound_named(name)); }
};

}  // namespace g6t
