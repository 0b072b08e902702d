#pragma once
// The right-colour game inside the whole game: booted to the main menu, then room_g4
// entered with a language, the voice switch and ads chosen by the test. The game's
// images get their stand-in sizes on the recording backend.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "colour_games/g4/g4_col.h"
#include "colour_games/g4/g4_globals.h"
#include "colour_games/g4/g4_obj.h"
#include "colour_games/g4/g4_restart.h"
#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "tests/support/test_game.h"

namespace g4 {

struct Visit {
  std::string language = "en";
  double voice = 1;
  double ad = 0;
};

// Boots the game until it leaves the start room. With a display, that display's
// backend draws; without one, the recording backend gets the game's image sizes.
inline std::unique_ptr<test::TestGame> booted_game(bool recording = true, std::uint64_t seed = 1) {
  test::TestGameOptions o = test::returning_player_options(seed);
  auto game = std::make_unique<test::TestGame>(o);
  if (recording) {
    auto& g = static_cast<plat::RecordingGraphics&>(game->engine().gfx());
    for (const char* obj : {"spr_g4_obj1", "spr_g4_obj2", "spr_g4_obj3", "spr_g4_jeans"}) {
      g.add_image(obj, 220, 220, 13, 110, 110);
    }
    g.add_image("spr_g4_col", 120, 120, 1, 60, 60);
    g.add_image("spr_g4_face", 90, 90, 2, 45, 45);
    g.add_image("spr_button_back", 100, 100, 2, 50, 50);
  }
  return game;
}

struct G4Test : ::testing::Test {
  std::unique_ptr<test::TestGame> owned = booted_game();
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();

  void SetUp() override { test::boot_to_menu(game); }

  // Enters room_g4 with the visit's settings and runs the frame that builds it.
  void enter(const Visit& v = {}) {
    ShellGlobals& s = shell_globals();
    s.current_mod = v.language;
    s.voice = v.voice;
    services_globals().ad = v.ad;
    e.room_goto("room_g4");
    game.step();
    ASSERT_EQ(e.room_name(), "room_g4");
  }
  // Steps until a task's object stands opaque with its colour chosen.
  void until_open(int max = 600) {
    ASSERT_TRUE(game.step_until([&] { return obj() && obj()->opaque(); }, max));
  }

  g4_obj* obj() { return game.find<g4_obj>(); }
  std::vector<g4_col*> buttons() { return game.all<g4_col>(); }
  g4_col* right_button() {
    for (g4_col* b : buttons()) {
      if (b->col == static_cast<int>(obj()->image_index)) return b;
    }
    return nullptr;
  }
  g4_col* wrong_button() {
    for (g4_col* b : buttons()) {
      if (b->col != static_cast<int>(obj()->image_index)) return b;
    }
    return nullptr;
  }
  void press(const g4_col* b) {
    game.press_room(0, b->x, b->y);
    game.step();
  }
  void tap(const g4_col* b) {
    press(b);
    game.release_room(0, b->x, b->y);
    game.step();
  }

  // Which of the named sounds is playing now; "" none.
  static std::string playing(const std::vector<std::string>& names) {
    for (const std::string& n : names) {
      if (game_audio().is_playing(sound_named(n))) return n;
    }
    return "";
  }
  static std::vector<std::string> numbered(const std::string& stem, int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back(stem + std::to_string(i));
    return out;
  }
};

}  // namespace g4
