#pragma once
// The mix-colours game inside the whole game: booted to the main menu, then room_g7
// entered with a language, the voice switch and ads chosen by the test. The skeletons
// carry their own sizes; the back button gets its stand-in size on the recording backend.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "colour_games/g7/banka.h"
#include "colour_games/g7/banka_idle.h"
#include "colour_games/g7/g7_globals.h"
#include "colour_games/g7/g7_restart.h"
#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shell/utilities/utilities.h"
#include "tests/support/test_game.h"

namespace g7 {

struct Visit {
  std::string language = "en";
  double voice = 1;
  double ad = 0;
};

// Boots the game until it leaves the start room. With a display, that display's
// backend draws; without one, the recording backend gets the back button's size.
inline std::unique_ptr<test::TestGame> booted_game(bool recording = true, std::uint64_t seed = 1,
                                                   std::vector<std::pair<std::string, std::string>> files = {}) {
  test::TestGameOptions o = test::returning_player_options(seed);
  for (auto& f : files) o.files.push_back(std::move(f));
  auto game = std::make_unique<test::TestGame>(o);
  if (recording) {
    auto& g = static_cast<plat::RecordingGraphics&>(game->engine().gfx());
    g.add_image("spr_button_back", 100, 100, 2, 50, 50);
  }
  return game;
}

// Enters room_g7 with the visit's settings and runs the frame that builds it.
inline void enter(test::TestGame& game, const Visit& v = {}) {
  plat::Engine& e = game.engine();
  ShellGlobals& s = shell_globals();
  s.current_mod = v.language;
  s.voice = v.voice;
  services_globals().ad = v.ad;
  if (e.room_name() == "room_g7") {
    e.room_goto("room_g1");
    game.step();
  }
  e.room_goto("room_g7");
  game.step();
  ASSERT_EQ(e.room_name(), "room_g7");
}

struct G7Test : ::testing::Test {
  std::unique_ptr<test::TestGame> owned = booted_game();
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();

  void SetUp() override { test::boot_to_menu(game); }
  void enter(const Visit& v = {}) { g7::enter(game, v); }

  banka* can() { return game.find<banka>(); }
  std::vector<banka_idle*> cans() { return game.all<banka_idle>(); }
  banka_idle* right_can() {
    for (banka_idle* c : cans()) {
      if (c->col == can()->succes) return c;
    }
    return nullptr;
  }
  banka_idle* wrong_can() {
    for (banka_idle* c : cans()) {
      if (c->col != can()->succes) return c;
    }
    return nullptr;
  }
  std::string anim() { return get_anim(*can()); }
  // Steps until the paint cans take presses.
  void until_unlocked() {
    ASSERT_TRUE(game.step_until([&] { return !cans().empty() && !cans()[0]->locked; }, 30));
  }
  // Picks a can up, moves the finger to (x, y) and runs that frame; the finger stays down.
  void drag(const banka_idle* c, double tx, double ty, int finger = 0) {
    game.press_room(finger, c->x, c->y);
    game.step();
    game.move_room(finger, tx, ty);
    game.step();
  }
  // Drags a can near the mixing can, which pulls it in, and lets go once it has poured.
  void pour(const banka_idle* c) {
    drag(c, can()->x + 150, can()->y);
    game.step();
    game.release_room(0, can()->x + 150, can()->y);
    game.step();
  }

  static bool playing(const std::string& name) { return game_audio().is_playing(sound_named(name)); }
  // Which of the numbered sounds stem + 1..count plays; "" none.
  static std::string playing_of(const std::string& stem, int count) {
    for (int i = 1; i <= count; ++i) {
      if (playing(stem + std::to_string(i))) return stem + std::to_string(i);
    }
    return "";
  }
};

}  // namespace g7
