#pragma once
// The ocean game inside the whole game: booted to the main menu, then room_g3 entered
// with a language, the voice switch and ads chosen by the test. Drags need the images'
// sizes: the recording backend gets the stand-ins' sizes, or a GL display draws them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "colour_games/g3/g3_control.h"
#include "colour_games/g3/g3_drag.h"
#include "colour_games/g3/g3_frame.h"
#include "platform/runtime/engine.h"
#include "shell/game_over/game_over.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "tests/support/test_game.h"

namespace g3 {

struct Visit {
  std::string language = "en";
  double voice = 1;
  double ad = 0;
};

inline std::unique_ptr<test::TestGame> booted_game(bool recording = true, std::uint64_t seed = 1) {
  test::TestGameOptions o = test::returning_player_options(seed);
  o.platform_ini = "[ads]\nload_delay_s = 0\n";
  auto game = std::make_unique<test::TestGame>(o);
  if (recording) {
    auto& g = static_cast<plat::RecordingGraphics&>(game->engine().gfx());
    g.add_image("spr_g3_drag", 160, 160, 4, 80, 80);
    g.add_image("spr_g3_frame", 200, 200, 4, 100, 100);
    for (int k = 0; k < 4; ++k) g.add_image("spra_g3_" + std::to_string(k), 160, 160, 6, 80, 80);
    g.add_image("spr_bub", 32, 32, 3, 16, 16);
    g.add_image("spr_button_back", 100, 100, 2, 50, 50);
  }
  return game;
}

struct G3Test : ::testing::Test {
  std::unique_ptr<test::TestGame> owned = booted_game();
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();

  void SetUp() override { test::boot_to_menu(game); }

  // Enters room_g3 with the visit's settings and runs the frame that builds it.
  void enter(const Visit& v = {}) {
    ShellGlobals& s = shell_globals();
    s.current_mod = v.language;
    s.voice = v.voice;
    services_globals().ad = v.ad;
    e.room_goto("room_g3");
    game.step();
    ASSERT_EQ(e.room_name(), "room_g3");
  }

  g3_control* control() { return game.find<g3_control>(); }
  std::vector<g3_frame*> frames() { return game.all<g3_frame>(); }
  std::vector<g3_drag*> creatures() { return game.all<g3_drag>(); }
  // The creature not yet matched.
  g3_drag* free_creature() {
    for (g3_drag* d : creatures()) {
      if (!d->sel) return d;
    }
    return nullptr;
  }
  g3_frame* frame_of(const g3_drag* d, bool same = true) {
    for (g3_frame* f : frames()) {
      if ((f->image_blend == d->image_blend) == same && !f->sel) return f;
    }
    return nullptr;
  }
  // Steps until the free creature stands opaque.
  void until_ready(int max = 600) {
    ASSERT_TRUE(game.step_until([&] { return free_creature() && g3_opaque(*free_creature()); }, max));
  }
  // Presses the creature and moves the finger in steps of at most `step` px to (tx, ty),
  // one frame each; the finger stays down.
  void drag_to(const g3_drag* d, double tx, double ty, double step = 20, int finger = 0) {
    double fx = d->x, fy = d->y;
    game.press_room(finger, fx, fy);
    game.step();
    while (fx != tx || fy != ty) {
      const double dx = tx - fx, dy = ty - fy;
      const double len = std::hypot(dx, dy);
      if (len <= step) {
        fx = tx;
        fy = ty;
      } else {
        fx += dx / len * step;
        fy += dy / len * step;
      }
      game.move_room(finger, fx, fy);
      game.step();
      if (d->sel) return;  // matched: the finger may stay where it is
    }
  }
  // Drags every creature of the task into its frame, the finger lifted once each is in.
  void solve_task() {
    while (true) {
      until_ready();
      g3_drag* d = free_creature();
      const g3_frame* f = frame_of(d);
      ASSERT_TRUE(f);
      const double fx = f->x, fy = f->y;  // the last match's frame goes with the task
      drag_to(d, fx, fy, 40);
      ASSERT_TRUE(d->sel) << "at " << d->x << "," << d->y << " drag " << d->drag << " frame " << fx << "," << fy
                          << " start " << d->xstart << "," << d->ystart;
      game.release_room(0, fx, fy);
      ASSERT_TRUE(game.step_until([&] { return free_creature() || e.count<g3_frame>() == 0; }, 300));
      if (e.count<g3_frame>() == 0) return;
    }
  }
  // Waits for the next task, tapping the bear when it celebrates.
  void until_next_task() {
    const int task = control()->lvl_count;
    for (int f = 0; f < 1200 && control()->lvl_count == task; f += 20) {
      if (e.exists<game_over>()) {
        game.press_room(1, 500, 500);
        game.step();
        game.release_room(1, 500, 500);
      }
      game.step(19);
    }
    ASSERT_EQ(control()->lvl_count, task + 1);
  }
  static bool playing(const std::string& name) { return game_audio().is_playing(sound_named(name)); }
};

}  // namespace g3
