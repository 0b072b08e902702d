#pragma once
// The birds-feeding game inside the whole game: booted to the main menu with
// the "sd/birds" pack as the pack tool made it, unpacked in the test's pack
// folder (less the files a test leaves out); then room_g11 entered with ads and
// voice as chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "action_games/birds_feeding/bird.h"
#include "action_games/birds_feeding/birds_controller.h"
#include "action_games/birds_feeding/birds_pieces.h"
#include "action_games/birds_feeding/mini_bird.h"
#include "action_games/birds_feeding/seed.h"
#include "platform/files/pack_archive.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "tests/services/analytics/analytics_fixture.h"
#include "tests/support/test_game.h"

namespace birdst {

struct Boot {
  std::uint64_t seed = 1;
  int display_w = 1280, display_h = 720;
  bool recording = true;
  std::vector<std::string> leave_out;  // pack files removed after unpacking
};

inline bool unpack_birds(test::TestGame& game, const std::vector<std::string>& leave_out) {
  namespace fs = std::filesystem;
  const std::string packs = game.data_dir() + "/packs";
  game.engine().global<plat::RunConfig>().pack_dir = packs;
  std::error_code ec;
  fs::create_directories(packs + "/sd/birds", ec);
  const bool ok = plat::extract_pack_archive(std::string(COLOURS_PACKS_DIR) + "/sd/birds.zip", packs + "/sd/birds").ok;
  for (const std::string& f : leave_out) fs::remove(packs + "/sd/birds/" + f, ec);
  return ok;
}

inline std::unique_ptr<test::TestGame> booted_game(const Boot& b = {}) {
  test::TestGameOptions o = test::returning_player_options(b.seed);
  o.display_w = b.display_w;
  o.display_h = b.display_h;
  auto game = std::make_unique<test::TestGame>(o);
  EXPECT_TRUE(unpack_birds(*game, b.leave_out));
  if (b.recording) {
    auto& g = static_cast<plat::RecordingGraphics&>(game->engine().gfx());
    g.add_image("spr_mask_scr", 1, 1, 1, 0, 0);
    g.add_image("spr_button_back", 100, 100, 2, 50, 50);
  }
  return game;
}

// Enters room_g11 and steps once; the first bird is there from the controller's
// creation.
inline void enter(test::TestGame& game, double ad = 0) {
  shell_globals().current_mod = "en";
  shell_globals().voice = 1;
  services_globals().ad = ad;
  std::vector<std::string> folders;
  for (int n = 1; n <= 40; ++n) folders.push_back("bird_" + std::to_string(n));
  shell_globals().allowed_metrica_folders = folders;
  game.engine().room_goto("room_g11");
  game.step();
}

struct BirdsTest : ::testing::Test {
  std::unique_ptr<test::TestGame> owned = booted_game();
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();

  void SetUp() override {
    ASSERT_TRUE(test::boot_to_menu(game));
    enter(game);
    ASSERT_EQ(e.room_name(), "room_g11");
  }

  birds_controller& ctl() { return *game.find<birds_controller>(); }
  bird& big() { return *game.find<bird>(); }
  std::vector<mini_bird*> minis() { return game.all<mini_bird>(); }
  // Waits for the arrival's "action" to end.
  void settle() {
    ASSERT_TRUE(game.step_until([&] { return big().animation() == "idle"; }, 200)) << big().animation();
  }
  // The first seed well inside the view, after waiting for one.
  seed* a_seed(int colour = -1) {
    seed* found = nullptr;
    game.step_until(
        [&] {
          e.with<seed>([&](seed& s) {
            if (!found && s.x > 200 && s.x < 700 && (colour == -1 || s.color == colour)) found = &s;
          });
          return found != nullptr;
        },
        600);
    return found;
  }
  // Presses the seed, puts its centre at (cx, cy) and lifts the finger at (rx,
  // ry).
  void drop(seed& s, double cx, double cy, double rx, double ry) {
    game.press_room(0, s.x, s.y);
    game.step();
    s.x = cx;
    s.y = cy;
    game.release_room(0, rx, ry);
    game.step();
  }
  std::vector<std::string> reports(int n = 1) {
    std::vector<std::string> out;
    for (const test::Event& ev : test::events_of(game, "bird_" + std::to_string(n)))
      if (ev.json) out.push_back(*ev.json);
    return out;
  }
  std::string colour_name(int c) const {
    static const char* names[] = {"red",   "green", "yellow", "blue",   "pink", "purple",
                                  "white", "black", "brown",  "orange", "grey"};
    return names[c];
  }
  std::string report_of(const std::string& value) { return "{\"" + colour_name(big().color) + "\":\"" + value + "\"}"; }
};

}  // namespace birdst
