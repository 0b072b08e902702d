#pragma once
// The radio game inside the whole game: booted to the main menu with the "sd/radio" pack,
// as the pack tool made it, unpacked in the test's pack folder; then room_g12 entered
// with a language and the voice switch chosen by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "action_games/radio/colorwave.h"
#include "action_games/radio/equalizer.h"
#include "action_games/radio/indicator.h"
#include "action_games/radio/note_emitter.h"
#include "action_games/radio/radio.h"
#include "action_games/radio/radio_pieces.h"
#include "action_games/radio/radio_wheel.h"
#include "action_games/radio/required_color.h"
#include "action_games/radio/wheel_drag.h"
#include "platform/files/pack_archive.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "tests/support/test_game.h"

namespace radiot {

struct Visit {
  std::string language = "en";
  double voice = 0;
};

inline bool unpack_radio(test::TestGame& game) {
  namespace fs = std::filesystem;
  const std::string packs = game.data_dir() + "/packs";
  game.engine().global<plat::RunConfig>().pack_dir = packs;
  std::error_code ec;
  fs::create_directories(packs + "/sd/radio", ec);
  return plat::extract_pack_archive(std::string(COLOURS_PACKS_DIR) + "/sd/radio.zip", packs + "/sd/radio").ok;
}

inline std::unique_ptr<test::TestGame> booted_game(bool recording = true, std::uint64_t seed = 1) {
  test::TestGameOptions o = test::returning_player_options(seed);
  auto game = std::make_unique<test::TestGame>(o);
  EXPECT_TRUE(unpack_radio(*game));
  if (recording) {
    auto& g = static_cast<plat::RecordingGraphics&>(game->engine().gfx());
    g.add_image("spr_mask_scr", 1, 1, 1, 0, 0);
    g.add_image("spr_button_back", 100, 100, 2, 50, 50);
  }
  return game;
}

struct RadioTest : ::testing::Test {
  std::unique_ptr<test::TestGame> owned = booted_game();
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();

  void SetUp() override { test::boot_to_menu(game); }

  // Enters room_g12 and steps until the first task is laid out.
  void enter(const Visit& v = {}) {
    ShellGlobals& s = shell_globals();
    s.current_mod = v.language;
    s.voice = v.voice;
    services_globals().ad = 0;
    services_globals().radio_prefix = "radio";
    shell_globals().allowed_metrica_folders = {"radio"};
    e.room_goto("room_g12");
    game.step(2);
    ASSERT_EQ(e.room_name(), "room_g12");
  }

  radio& ctl() { return *game.find<radio>(); }
  indicator& needle() { return *game.find<indicator>(); }
  wheel_drag& strip() { return *game.find<wheel_drag>(); }
  equalizer& eq() { return *game.find<equalizer>(); }
  std::vector<colorwave*> stations() {
    std::vector<colorwave*> out = game.all<colorwave>();
    std::sort(out.begin(), out.end(), [](const colorwave* a, const colorwave* b) { return a->x < b->x; });
    return out;
  }
  colorwave* asked() {
    for (colorwave* s : stations()) {
      if (s->color == get_radio_color(ctl().required_color)) return s;
    }
    return nullptr;
  }
  // The needle at x, its station found in the next frame.
  void needle_at(double x) {
    needle().x = x;
    game.step();
  }
  // Tunes to the asked station's middle and waits for success.
  void solve() {
    colorwave* s = asked();
    ASSERT_TRUE(s);
    needle_at(s->x + s->width / 2);
    ASSERT_TRUE(game.step_until([&] { return !eq().lock; }, radio::kSuccessDelay + 2));
  }
};

}  // namespace radiot
