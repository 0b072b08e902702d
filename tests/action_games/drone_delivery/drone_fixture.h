#pragma once
// The drone game inside the whole game: booted to the main menu, then room_g13 entered
// with the language, the voice switch and the ads chosen by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "action_games/drone_delivery/box.h"
#include "action_games/drone_delivery/drone.h"
#include "action_games/drone_delivery/help_drone.h"
#include "action_games/drone_delivery/mail_controller.h"
#include "action_games/drone_delivery/mail_pieces.h"
#include "action_games/drone_delivery/phantom_drone.h"
#include "platform/paths/path.h"
#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shell/view/setup_view.h"
#include "tests/support/test_game.h"

namespace dronet {

struct Visit {
  std::string language = "en";
  double voice = 0;
  bool ads = false;
};

inline std::unique_ptr<test::TestGame> booted_game(bool recording = true, std::uint64_t seed = 1) {
  test::TestGameOptions o = test::returning_player_options(seed);
  auto game = std::make_unique<test::TestGame>(o);
  if (recording) {
    auto& g = static_cast<plat::RecordingGraphics&>(game->engine().gfx());
    g.add_image("spr_mask_scr", 1, 1, 1, 0, 0);
    g.add_image("spr_button_back", 100, 100, 2, 50, 50);
  }
  return game;
}

inline void enter(test::TestGame& game, const Visit& v = {}) {
  ShellGlobals& s = shell_globals();
  s.current_mod = v.language;
  s.voice = v.voice;
  services_globals().ad = v.ads ? 1 : 0;
  game.engine().room_goto("room_g13");
  game.step(2);
  ASSERT_EQ(game.engine().room_name(), "room_g13");
}

inline void arrange_parcels(test::TestGame& game) {
  std::vector<drone*> ds = game.all<drone>();
  std::sort(ds.begin(), ds.end(), [](const drone* a, const drone* b) { return a->ystart < b->ystart; });
  const double rows[2] = {300, 450};
  int mine = 0, others = 0;
  for (box* b : game.all<box>()) {
    if (b->color == ds[0]->color) {
      b->x = b->xstart = 350 + 150 * mine++;
      b->y = b->ystart = ds[0]->y;
    } else {
      b->x = b->xstart = 350 + 150 * (others % 3);
      b->y = b->ystart = rows[others / 3];
      ++others;
    }
  }
}

struct DroneTest : ::testing::Test {
  std::unique_ptr<test::TestGame> owned = booted_game();
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();

  void SetUp() override { test::boot_to_menu(game); }

  mail_controller& ctl() { return *game.find<mail_controller>(); }
  mail& office() { return *game.find<mail>(); }
  // Top to bottom.
  std::vector<drone*> drones() {
    std::vector<drone*> out = game.all<drone>();
    std::sort(out.begin(), out.end(), [](const drone* a, const drone* b) { return a->ystart < b->ystart; });
    return out;
  }
  std::vector<box*> parcels(int color) {
    std::vector<box*> out;
    for (box* b : game.all<box>()) {
      if (b->color == color) out.push_back(b);
    }
    return out;
  }
  box* other_parcel(int color) {
    for (box* b : game.all<box>()) {
      if (b->color != color) return b;
    }
    return nullptr;
  }
  // Drags finger 0 from where it is to (x, y) in 8-px moves, a frame each.
  void drag_to(double& fx, double& fy, double x, double y) {
    const double d = std::hypot(x - fx, y - fy);
    const int n = std::max(1, static_cast<int>(d / 8));
    const double sx = fx, sy = fy;
    for (int i = 1; i <= n; ++i) {
      fx = sx + (x - sx) * i / n;
      fy = sy + (y - sy) * i / n;
      game.move_room(0, fx, fy);
      game.step();
    }
  }
  // The parcels in rows: the top drone's three along its height at x 350, 500, 650, the
  // others in two rows below (y 300 and 450), so that a straight drag meets only what it aims at.
  void arrange() { arrange_parcels(game); }
  // Drags finger 0 from (fx, fy) to (x, y) in `n` moves, a frame each.
  void drag(double& fx, double& fy, double x, double y, int n = 20) {
    const double sx = fx, sy = fy;
    for (int i = 1; i <= n; ++i) {
      fx = sx + (x - sx) * i / n;
      fy = sy + (y - sy) * i / n;
      game.move_room(0, fx, fy);
      game.step();
    }
  }
  drone& top() { return *drones()[0]; }
  // Draws the top drone's whole route (parcels arranged) and lets go: it flies.
  void send_top() {
    drone& d = top();
    double fx = d.x, fy = d.y;
    game.press_room(0, fx, fy);
    game.step();
    for (double x : {350.0, 500.0, 650.0}) drag(fx, fy, x, d.ystart);
    drag(fx, fy, 800, 60);
    drag(fx, fy, 996, 330);
    game.release_room(0, fx, fy);
    game.step();
  }
  // A drone made busy at the office as its route's end makes it, carrying `types`.
  void arrive(drone& d, std::vector<int> types) {
    d.busy = true;
    d.x = office().x;
    d.y = office().y + 100;
    for (int t : types) d.boxes.push_back(t);
    d.on_path_end();
  }
  int collected() {
    int n = 0;
    for (box* b : game.all<box>()) n += b->collected ? 1 : 0;
    return n;
  }
  bool arrow_shown() { return game.find<mail_arrow>()->visible; }
  bool playing(int sound) { return sound != -1 && game_audio().is_playing(sound); }
  int route_points(const drone& d) {
    const plat::Path* p = plat::path_get(d.path);
    return p ? p->count() : 0;
  }
};

}  // namespace dronet
