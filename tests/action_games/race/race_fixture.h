#pragma once
// The race inside the whole game: booted to the main menu on the recording
// graphics (or the headless OpenGL ES display for pictures), the "race_game"
// pack as the generator made it copied into the run's pack folder, then room_g9
// entered with the voice and music switches chosen by the test. The bear stands
// still here: tests move it by its x.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "action_games/race/race_bear.h"
#include "action_games/race/race_btn.h"
#include "action_games/race/race_col_checker.h"
#include "action_games/race/race_control.h"
#include "action_games/race/race_finish.h"
#include "action_games/race/race_globals.h"
#include "action_games/race/race_item.h"
#include "action_games/race/race_obstacles.h"
#include "action_games/race/race_progress.h"
#include "action_games/race/race_road.h"
#include "action_games/race/race_scenery.h"
#include "platform/app/app.h"
#include "platform/files/files.h"
#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace race {

namespace fs = std::filesystem;

struct Visit {
  double voice = 0;
  double music = 0;
};

struct RaceTest : ::testing::Test {
  std::unique_ptr<test::TestGame> owned;
  std::unique_ptr<plat::SdlDisplay> display;
  test::TestGame* game = nullptr;
  plat::Engine* e = nullptr;

  // `gl`: draw with the headless OpenGL ES display (skipped where there is
  // none).
  void boot(bool gl = false, std::uint64_t seed = 1) {
    test::TestGameOptions o;
    o.seed = seed;
    o.first_room.clear();
    o.files = {{"lang_new.ini", "[main]\nlang=en\n"}, {"first_start.txt", "kek\n"}};
    owned = std::make_unique<test::TestGame>(o);
    game = owned.get();
    e = &game->engine();
    if (gl) {
      std::string error;
      display = test::open_gl_display(*e, 1280, 720, error);
      if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
      plat::use_graphics(*e, nullptr);
    } else {
      auto& g = static_cast<plat::RecordingGraphics&>(e->gfx());
      g.add_image("spr_button_back", 100, 100, 2, 50, 50);
      g.add_image("spr_finish", 32, 64, 1, 0, 0);
      g.add_image("spr_mask", 1, 1, 1, 1, 1);
    }
    game->start("room_start");
    game->step_until([&] { return e->room_name() != "room_start"; }, 3000);
    const fs::path to = fs::path(plat::data_path("packs")) / "race_game";
    fs::create_directories(to);
    fs::copy(COLOURS_RACE_PACK, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  void enter(const Visit& v = {}) {
    ShellGlobals& s = shell_globals();
    s.voice = v.voice;
    s.music = v.music;
    services_globals().ad = 0;
    s.allowed_metrica_folders = {"bear_race"};
    e->room_goto("room_g9");
    game->step();
    ASSERT_EQ(e->room_name(), "room_g9");
  }

  race_control* ctrl() { return e->first<race_control>(); }
  // The bear stands at x and does not ride on.
  void still_bear(double x) {
    race_bear* b = bear();
    b->x = x;
    b->move = 0;
    b->rise = false;
  }
  // The camera stays at this corner (the bear no longer moves it).
  void set_camera(double cx, double cy) {
    race_bear* b = bear();
    b->camTrace = 0;
    b->cam_x = cx;
    b->cam_y = cy;
    race_globals().cam0x = cx;
    race_globals().cam0y = cy;
  }
  race_bear* bear() { return e->first<race_bear>(); }
  std::vector<race_road*> pieces() {
    std::vector<race_road*> out = game->all<race_road>();
    std::sort(out.begin(), out.end(), [](const race_road* a, const race_road* b) { return a->dig < b->dig; });
    return out;
  }
  race_road* piece(int n) {
    for (race_road* r : game->all<race_road>()) {
      if (r->dig == n) return r;
    }
    return nullptr;
  }
  // The piece whose `dest` holds the instance; nullptr when none.
  race_road* owner(const plat::Instance* inst) {
    for (race_road* r : game->all<race_road>()) {
      if (std::find(r->dest.begin(), r->dest.end(), inst->id()) != r->dest.end()) return r;
    }
    return nullptr;
  }
  // Instances of T made after `before` (an id), in creation order.
  template <class T>
  std::vector<T*> newer(plat::InstId before) {
    std::vector<T*> out;
    for (T* i : game->all<T>()) {
      if (i->id() > before) out.push_back(i);
    }
    return out;
  }
  static bool playing(const std::string& name) { return game_audio().is_playing(sound_named(name)); }
};

}  // namespace race
