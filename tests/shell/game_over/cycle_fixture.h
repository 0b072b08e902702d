#pragma once
// A small test game for the game-over cycle and the back button: a room of its own
// ("room_test_game") with a restart row and a back row, the persistent pieces the cycle
// talks to, and a probe in place of the interstitial gate.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/ads/ad_sdk.h"
#include "platform/runtime/engine.h"
#include "services/ads/win_end.h"
#include "shell/game_over/button_back.h"
#include "shell/game_over/cycle_hooks.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/touch/mtPool.h"
#include "shell/game_over/restart_game.h"
#include "shell/view/setup_view.h"
#include "shell/sound/snd_controller.h"
#include "tests/support/test_game.h"

namespace cycle {

inline const char* const kGameRoom = "room_test_game";

struct CycleTest : ::testing::Test {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  plat::RecordingGraphics& g = static_cast<plat::RecordingGraphics&>(e.gfx());

  std::vector<std::string> restarts;                       // rooms restarted
  std::vector<std::tuple<int, std::string, bool>> asked;   // gate calls
  bool gate_answer = false;
  button_back* back = nullptr;

  void SetUp() override {
    declare_rooms(e);
    e.define_room(kGameRoom);
    for (const auto& r : e.rooms()) {
      r->on_create([] { setup_view(); });
      const std::string room = r->name;
      register_restart_row(room, [this, room] { restarts.push_back(room); });
    }
    back_row(kGameRoom) = back_row("room_g1");
    g.add_image("spr_button_back", 100, 100, 2, 50, 50);

    CycleHooks& h = cycle_hooks();
    h.show_inter_transition = [this](int mode, const std::string& room, bool restart) {
      asked.emplace_back(mode, room, restart);
      return gate_answer;
    };

    ShellGlobals& s = shell_globals();
    s.current_mod = "en";
    game.start("room_start");
    e.create<mtPool>(0, 0, 0);
    e.create<snd_controller>(0, 0, 0);
    const ViewGlobals& v = view_globals();
    back = e.create<button_back>(v.view_x + 70, v.view_y + 70, -2000);
    enter(kGameRoom);
  }

  void enter(const std::string& room) {
    e.room_goto(room);
    game.step();
    ASSERT_EQ(e.room_name(), room);
  }

  // A tap somewhere in the middle of the view, over nothing in particular.
  void tap_anywhere() {
    game.press(0, 640, 600);
    game.step();
    game.release(0, 640, 600);
    game.step();
  }
  void tap_room(double x, double y) {
    game.press_room(0, x, y);
    game.step();
    game.release_room(0, x, y);
    game.step();
  }
  int win_ends() { return e.count<win_end>(); }
};

}  // namespace cycle
