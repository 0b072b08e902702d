/*
 * Builds a fresh whole game for each test and plays the boats room through simulated touches. The
 * fixture's members create the game, SetUp takes it to the menu, and a test then calls enter,
 * which fills in the globals before it changes room. The accessors and berth finders look up live
 * instances, so they come after enter, and what they return lasts no longer than the current
 * task's pieces. Drawing turns points into presses and moves, one frame each, and the outcome is
 * read back from the controller or from the JSON reports.
 */
#pragma once
// The boats game inside the whole game: booted to the main menu, then room_g10
// entered with ads as chosen; the recording graphics gets the images the hit
// tests need.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "action_games/boats/g10_boat.h"
#include "action_games/boats/g10_char.h"
#include "action_games/boats/g10_control.h"
#include "action_games/boats/g10_hint.h"
#include "action_games/boats/g10_pieces.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "tests/services/analytics/analytics_fixture.h"
#include "tests/support/test_game.h"

namespace boatst {

inline std::unique_ptr<test::TestGame> booted_game(bool recording = true, std::uint64_t seed = 1) {
  test::TestGameOptions o = test::returning_player_options(seed);
  auto game = std::make_unique<test::TestGame>(o);
  // The downcast holds for the recording graphics alone, so a caller that draws with a real
  // display passes false and gets no image sizes.
  if (recording) {
    auto& g = static_cast<plat::RecordingGraphics&>(game->engine().gfx());
    g.add_image("spr_mask_scr", 1, 1, 1, 0, 0);
    g.add_image("spr_button_back", 100, 100, 2, 50, 50);
    g.add_image("spr_mask", 1, 1, 1, 1, 1);
    g.add_image("spr_g10_boat", 90, 150, 2, 45, 75);
    g.add_image("spr_g10_br", 130, 90, 2, 65, 45);
    g.add_image("spr_g10_stone", 96, 80, 1, 48, 40);
    g.add_image("spr_g10_cboat", 70, 70, 1, 35, 35);
  }
  return game;
}

struct BoatsTest : ::testing::Test {
  // Members are initialised in the order they are declared: game refers into owned and e into
  // game, so owned has to stay first.
  std::unique_ptr<test::TestGame> owned = booted_game();
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();

  void SetUp() override { ASSERT_TRUE(test::boot_to_menu(game)); }

  // A session of 1 gives the negative boat numbers, the default 2 the positive ones.
  void enter(double ad = 0, double session = 2) {
    shell_globals().current_mod = "en";
    shell_globals().voice = 1;
    services_globals().ad = ad;
    if (analytics* a = e.first<analytics>()) a->session_counter = session;
    std::vector<std::string> folders{"boats_minigame"};
    // Both signs are allowed up to 30, which covers the longest run here: one entry and 22
    // restarts reach boat 23.
    for (int n = 1; n <= 30; ++n) {
      folders.push_back("boat_" + std::to_string(n));
      folders.push_back("boat_-" + std::to_string(n));
    }
    shell_globals().allowed_metrica_folders = folders;
    e.room_goto("room_g10");
    game.step(3);
    ASSERT_EQ(e.room_name(), "room_g10");
  }

  g10_control& ctl() { return *game.find<g10_control>(); }
  g10_boat& boat() { return *game.find<g10_boat>(); }
  g10_cboat& probe() { return *game.find<g10_cboat>(); }
  // Null when no berth has the colour; with duplicates the last one visited wins.
  g10_br* berth_of(int colour) {
    g10_br* out = nullptr;
    e.with<g10_br>([&](g10_br& b) {
      if (b.color == colour) out = &b;
    });
    return out;
  }
  g10_br* wrong_berth() {
    g10_br* out = nullptr;
    e.with<g10_br>([&](g10_br& b) {
      if (!out && b.color != ctl().color) out = &b;
    });
    return out;
  }
  // Presses at the boat and drags through the points, `px` room units a frame;
  // lifts the finger at the end when `lift`.
  void draw(const std::vector<CurvePoint>& way, bool lift = true, double px = 12) {
    CurvePoint at{boat().x, boat().y};
    game.press_room(0, at.x, at.y);
    game.step();
    for (const CurvePoint& p : way) {
      const double len = std::hypot(p.x - at.x, p.y - at.y);
      // Rounding up keeps each move at px or less: 100 units at 12 give 9 moves of about 11.1. A
      // point equal to the last one still takes one move and one frame.
      const int n = std::max(1, static_cast<int>(std::ceil(len / px)));
      for (int i = 1; i <= n; ++i) {
        game.move_room(0, at.x + (p.x - at.x) * i / n, at.y + (p.y - at.y) * i / n);
        game.step();
        // Once the controller stops drawing, the rest of the way and the lift are skipped, so the
        // finger is still down and the caller has to release it.
        if (!ctl().md) return;
      }
      at = p;
    }
    game.step(20);
    if (lift) {
      game.release_room(0, at.x, at.y);
      game.step();
    }
  }
  std::vector<std::string> reports(const std::string& folder) {
    std::vector<std::string> out;
    // Events without JSON are left out, so back() is the latest one that carried a report.
    for (const test::Event& ev : test::events_of(game, folder))
      if (ev.json) out.push_back(*ev.json);
    return out;
  }
};

}  // namespace boatst
