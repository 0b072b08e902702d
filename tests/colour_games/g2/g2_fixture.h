#pragma once
// The right-picture room with the persistent pieces it talks to (touch pool, state
// holder, voice queue, hint controller, analytics), its images at their stand-in
// sizes, and taps on its cards.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "colour_games/g2/g2_brush.h"
#include "colour_games/g2/g2_col_example.h"
#include "colour_games/g2/g2_controller.h"
#include "colour_games/g2/g2_game.h"
#include "colour_games/g2/g2_item.h"
#include "colour_games/register.h"
#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics.h"
#include "shell/boot/variable.h"
#include "shell/game.h"
#include "shell/game_over/button_back.h"
#include "shell/globals.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/sound/snd.h"
#include "shell/sound/snd_controller.h"
#include "shell/touch/mtPool.h"
#include "shell/view/bg.h"
#include "tests/support/test_game.h"

namespace g2test {

struct Setup {
  std::string save;  // "save_progress" content; "" no file
  std::string lang = "en";
  double voice = 1;
  std::uint64_t seed = 1;
  bool recording = true;  // false: the caller installs a GL display before enter()
  bool scenery = false;   // the background and the back button as well
};

inline const char* const kColours[] = {"purple", "orange", "black", "blue", "brown", "gray", "green",
                                       "pink", "red", "white", "yellow", "lightblue", "turquoise"};

// Makes the stand-ins' sizes known to the recording backend.
inline void add_images(plat::RecordingGraphics& g) {
  g.add_image(g2_col_example::kImage, 120, 120, 13, 60, 60);
  for (const char* c : kColours) {
    const int frames = std::string(c) == "blue" ? 4 : 3;
    g.add_image(std::string("spr_g2_") + c, 240, 240, frames, 120, 120);
    g.add_image(std::string("spr_g2_") + c + "_c", 240, 240, frames, 120, 120);
  }
  g.add_image(g2_item::kSmile, 80, 80, 2, 40, 40);
}

class Room {
 public:
  explicit Room(const Setup& s = {}) : scenery_(s.scenery) {
    test::TestGameOptions o = test::bare_options();
    o.seed = s.seed;
    if (!s.save.empty()) o.files.emplace_back("save_progress", s.save);
    game = std::make_unique<test::TestGame>(o);
    declare_rooms(e());
    register_colour_games(e());
    if (s.recording) add_images(static_cast<plat::RecordingGraphics&>(e().gfx()));
    ShellGlobals& g = shell_globals();
    g.current_mod = s.lang;
    g.voice = s.voice;
    g.allowed_metrica_folders = {"mini_games"};
  }

  // Builds the persistent pieces and enters the room; the room's first frame has run.
  void enter() {
    game->start("room_start");
    plat::Engine& en = e();
    en.create<mtPool>(0, 0, 100);
    en.create<variable>(0, 0, 100);
    en.create<snd_controller>(0, 0, 100);
    hints = en.create<controller_hand_help>(0, 0, 100);
    en.create<analytics>(0, 0, 100);
    if (scenery_) {
      en.create<bg>(0, 0, 1000);
      en.create<button_back>(0, 0, -2000);
    }
    en.room_goto("room_g2");
    game->step();
    ASSERT_EQ(en.room_name(), "room_g2");
  }

  plat::Engine& e() { return game->engine(); }
  void step(int n = 1) { game->step(n); }

  g2_item* card(int k) {
    if (k == 1) return e().first<g2_item_1>();
    if (k == 2) return e().first<g2_item_2>();
    return e().first<g2_item_3>();
  }
  g2_item* right_card() {
    for (int k = 1; k <= 3; ++k) {
      if (card(k) && card(k)->right()) return card(k);
    }
    return nullptr;
  }
  std::vector<g2_item*> wrong_cards() {
    std::vector<g2_item*> out;
    for (int k = 1; k <= 3; ++k) {
      if (card(k) && !card(k)->right()) out.push_back(card(k));
    }
    return out;
  }
  g2_col_example* sample() { return e().first<g2_col_example>(); }

  void tap(double x, double y) {
    game->press_room(0, x, y);
    step();
    game->release_room(0, x, y);
    step();
  }
  void tap(const plat::Instance* i) { tap(i->x, i->y); }
  // Runs the task on until its taps open.
  void until_open() {
    ASSERT_TRUE(game->step_until([] { return !g2_globals().block_after_restart_g2; }, 200));
  }
  // The next task, as the cycle's restart row starts it.
  void restart() {
    e().room_restart();
    step();
  }

  double stored(const std::string& key, double fallback = -99) {
    plat::IniFile ini(plat::data_path("save_progress"));
    return ini.read_number("progress", key, fallback);
  }
  // The "mini_games" reports, as their JSON texts.
  std::vector<std::string> reports() {
    std::vector<std::string> out;
    for (const std::string& line : game->analytics_lines()) {
      const nlohmann::json j = nlohmann::json::parse(line);
      if (j.at("event") == "mini_games" && j.at("json").is_string()) out.push_back(j.at("json").get<std::string>());
    }
    return out;
  }

  std::unique_ptr<test::TestGame> game;
  controller_hand_help* hints = nullptr;

 private:
  bool scenery_ = false;
};

inline std::string level_save(int level) { return "[progress]\ngame2 = " + std::to_string(level) + "\n"; }

}  // namespace g2test
