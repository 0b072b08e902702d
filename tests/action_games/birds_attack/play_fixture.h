#pragma once
// room_g14 reached after the boot (so the touch pool, the voice queue and the hint
// controller stand), with the cannon's skeleton loaded and the level chosen by the
// test: a built-in level through "save.ini", or a level record of the test's own.
#include <cmath>
#include <memory>
#include <string>

#include "action_games/birds_attack/g14_globals.h"
#include "action_games/birds_attack/g14_objects.h"
#include "action_games/birds_attack/g14_progress_bar.h"
#include "platform/app/app.h"
#include "platform/files/files.h"
#include "platform/gfx/sdl_display.h"
#include "platform/runtime/graphics.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"
#include "shell/sound/snd_controller.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace g14play {

struct Play {
  std::unique_ptr<test::TestGame> game;
  plat::Engine* e = nullptr;

  // `record`: a level record for level `level` in a level file; empty: the built-in one.
  // With `gl`, on an offscreen OpenGL ES display of 1280 x 720 (`display` stays null
  // when none can be had: the caller skips).
  std::unique_ptr<plat::SdlDisplay> display;
  std::string gl_error;

  explicit Play(int level, const std::string& record = "", int mode = 0, double colour_progress = 0,
                bool gl = false) {
    test::TestGameOptions o;
    o.files.push_back({"save.ini", "[birds_attack]\nmode = 0\ncur_level = " + std::to_string(level) +
                                       "\ncolor_progress = " + std::to_string(colour_progress) + "\n"});
    if (!record.empty()) o.files.push_back({"wingtoss.json", "{\"" + std::to_string(level) + "\":" + record + "}"});
    game = std::make_unique<test::TestGame>(o);
    e = &game->engine();
    if (gl) {
      display = test::open_gl_display(*e, 1280, 720, gl_error);
      if (!display) return;
      plat::use_graphics(*e, nullptr);
    } else {
      auto& gfx = static_cast<plat::RecordingGraphics&>(e->gfx());
      for (int i = 0; i < 9; ++i) gfx.add_image("spr_flask_" + std::to_string(i), 48, 64, 1, 24, 32);
      gfx.add_image("spr_button_back", 100, 100, 2, 50, 50);
      gfx.add_image("spr_mask", 1, 1, 1, 1, 1);
      gfx.add_image("spr_mask_scr", 1, 1, 1, 0, 0);
    }
    game->start("room_start");
    game->step_until([&] { return e->room_name() != "room_start"; }, 3000);
    if (!gl) plat::skeletons().load_builtins(e->gfx(), COLOURS_TEST_ASSET_DIR);
    shell_globals().g14_json_mode = !record.empty();
    if (mode == 1) {
      // The shuffles, on this level first.
      shell_globals().g14_devmode = true;
      G14Globals& g = g14_globals();
      g.g14_mode = 1;
      g.cur_level = level;
      g.g14_random_levels = {level, (level + 1) % kG14Levels};
    }
    e->room_goto("room_g14");
    game->step();
  }

  g14_controller* ctl() { return e->first<g14_controller>(); }
  gun* cannon() { return e->first<gun>(); }
  plat::View& view() { return e->view(); }
  void step(int n = 1) { game->step(n); }
  // Runs until the child's turn (the view back at the cannon).
  bool until_turn_2() {
    return game->step_until([&] { return ctl() && ctl()->turn == 2; }, 600);
  }
  static bool playing(const std::string& name) { return game_audio().is_playing(sound_named(name)); }
  bool queued(const std::string& name) {
    const snd_controller* q = e->first<snd_controller>();
    if (!q) return false;
    for (int s : q->sound_queue)
      if (s == sound_named(name)) return true;
    return false;
  }
  // Silence and an empty voice queue.
  void hush() {
    game_audio().stop_all();
    if (snd_controller* q = e->first<snd_controller>()) {
      q->sound_queue.clear();
      q->allow_sound = true;
      q->alarm[0] = -1;
    }
  }
};

// A level of the test's own: the plateau at (ex, 450), the blocks "b_<shape>" as
// {x, y, color} on it, targets as {x, y, image}.
inline std::string record(double ex, const std::string& blocks, const std::string& birds,
                          const std::string& balls = "[0, 1, 2]") {
  return "{\"earth\":{\"x\":" + std::to_string(ex) + ",\"y\":450},\"blocks\":{" + blocks + "},\"birds\":[" + birds +
         "],\"balls\":" + balls + "}";
}
inline std::string block(double x, double y, int colour) {
  return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + ",\"color\":" + std::to_string(colour) +
         ",\"rotation\":0}";
}
inline std::string bird(double x, double y, int colour) {
  return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + ",\"color\":\"spr_flask_" +
         std::to_string(colour) + "\"}";
}

}  // namespace g14play
