#pragma once
// The laundry inside the whole game, drawn by the headless OpenGL ES display (the
// skeletons of the bear and the machine need a drawing backend): booted to the main
// menu, the "sd/g-8" pack put into the run's pack folder, then room_g8 entered with
// a language, the voice switch and ads chosen by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "colour_games/g8/bear_g8.h"
#include "colour_games/g8/control_g8.h"
#include "colour_games/g8/g8_globals.h"
#include "colour_games/g8/item_g8.h"
#include "colour_games/g8/stiralka.h"
#include "platform/app/app.h"
#include "platform/files/files.h"
#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shell/utilities/utilities.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace g8 {

namespace fs = std::filesystem;

struct Visit {
  std::string language = "en";
  double voice = 0;
  double ad = 0;
};

struct G8Test : ::testing::Test {
  std::unique_ptr<test::TestGame> owned;
  std::unique_ptr<plat::SdlDisplay> display;
  test::TestGame* game = nullptr;
  plat::Engine* e = nullptr;

  void SetUp() override { boot(1); }

  void boot(std::uint64_t seed) {
    test::TestGameOptions o = test::returning_player_options(seed);
    owned = std::make_unique<test::TestGame>(o);
    game = owned.get();
    e = &game->engine();
    std::string error;
    display = test::open_gl_display(*e, 1024, 575, error);
    if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
    // The app loads the built-in skeletons at start; the test harness does not.
    plat::use_graphics(*e, nullptr);  // the skeletons, as the app has them
    test::boot_to_menu(*game);
    // The pack as the downloader leaves it: its folder in the run's pack folder.
    const fs::path to = fs::path(plat::data_path("packs")) / "sd" / "g-8";
    fs::create_directories(to);
    for (const auto& f : fs::directory_iterator(COLOURS_G8_PACK)) fs::copy_file(f.path(), to / f.path().filename());
  }

  void enter(const Visit& v = {}) {
    ShellGlobals& s = shell_globals();
    s.current_mod = v.language;
    s.voice = v.voice;
    services_globals().ad = v.ad;
    e->room_goto("room_g8");
    game->step();
    ASSERT_EQ(e->room_name(), "room_g8");
  }

  control_g8* controller() { return e->first<control_g8>(); }
  stiralka* machine() { return e->first<stiralka>(); }
  bear_g8* bear() { return e->first<bear_g8>(); }
  std::vector<item_g8*> items() { return game->all<item_g8>(); }
  std::vector<item_g8*> targets() {
    std::vector<item_g8*> out;
    for (item_g8* i : items()) {
      if (i->target) out.push_back(i);
    }
    return out;
  }
  item_g8* wrong_item() {
    for (item_g8* i : items()) {
      if (!i->target) return i;
    }
    return nullptr;
  }
  std::string anim(const plat::Instance* i) { return i ? get_anim(*i) : ""; }

  // Steps until the machine takes garments.
  void until_ready(int max = 2000) {
    ASSERT_TRUE(game->step_until([&] { return machine() && machine()->bol; }, max));
  }
  // A finger takes the garment and moves it to (x, y) in one step, still held.
  void drag_to(item_g8* i, double x, double y) {
    game->press_room(0, i->x, i->y);
    game->step();
    game->move_room(0, x, y);
    game->step();
  }
  void release_at(double x, double y) {
    game->release_room(0, x, y);
    game->step();
  }
  static bool playing(const std::string& name) { return game_audio().is_playing(sound_named(name)); }
  std::pair<int, double> slot(plat::Instance* i, const std::string& name) {
    const plat::SkeletonState* s = plat::skeletons().state(*i);
    const auto c = s ? s->slot_colour(name) : std::nullopt;
    return c ? std::make_pair(c->first, c->second) : std::make_pair(-1, -1.0);
  }
};

}  // namespace g8
