#pragma once
// The colour-of-things room with the persistent pieces it talks to (touch pool, state
// holder, voice queue, hint controller, analytics, ad mediation), its images at their
// stand-in sizes, and taps on its pieces.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "colour_games/g1/btn_nxt.h"
#include "colour_games/g1/col_example.h"
#include "colour_games/g1/g1_brush.h"
#include "colour_games/g1/g1_contour_parrent.h"
#include "colour_games/g1/g1_game.h"
#include "colour_games/g1/g1_item.h"
#include "colour_games/register.h"
#include "platform/runtime/engine.h"
#include "services/ads/Mediation.h"
#include "services/ads/ads_register.h"
#include "services/analytics/analytics.h"
#include "shell/boot/variable.h"
#include "shell/game.h"
#include "shell/game_over/button_back.h"
#include "shell/globals.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shell/sound/snd_controller.h"
#include "shell/touch/mtPool.h"
#include "shell/view/bg.h"
#include "tests/support/test_game.h"

namespace g1test {

struct Setup {
  std::string save;  // "save_progress" content; "" no file
  std::string lang = "en";
  double ad = 0;
  std::string ads_ini;    // appended to the stand-in provider's [ads] section
  bool recording = true;  // false: the caller installs a GL display before enter()
  bool scenery = false;   // the background and the back button as well
};

inline Setup setup(const std::string& save, const std::string& lang = "en", double ad = 0) {
  Setup s;
  s.save = save;
  s.lang = lang;
  s.ad = ad;
  return s;
}

// Makes the stand-ins' sizes known to the recording backend.
inline void add_images(plat::RecordingGraphics& g) {
  g.add_image("spr_g1_col_example", 140, 140, 13, 70, 70);
  for (const char* n : {"spr_g1_item1", "spr_g1_item2", "spr_g1_item3", "spr_jeans"})
    g.add_image(n, 200, 200, 13, 100, 100);
  for (const char* n : {"spr_g1_contour1", "spr_g1_contour2", "spr_g1_contour3"})
    g.add_image(n, 540, 540, 13, 270, 270);
  g.add_image("spr_new_contour", 200, 200, 6, 100, 100);
  g.add_image("spr_circle", 120, 120, 1, 60, 60);
  g.add_image("spr_g1_arrow", 120, 120, 1, 60, 60);
}

class Room {
 public:
  explicit Room(const Setup& s = {}) : scenery_(s.scenery) {
    test::TestGameOptions o = test::bare_options();
    if (!s.save.empty()) o.files.emplace_back("save_progress", s.save);
    o.platform_ini = "[ads]\nload_delay_s = 0\n" + s.ads_ini;
    game = std::make_unique<test::TestGame>(o);
    declare_rooms(e());
    register_ads(e());
    register_colour_games(e());
    if (s.recording) add_images(static_cast<plat::RecordingGraphics&>(e().gfx()));
    ShellGlobals& g = shell_globals();
    g.current_mod = s.lang;
    services_globals().ad = s.ad;
    shell_globals().allowed_metrica_folders = {"mini_games"};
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
    med = en.create<Mediation>(0, 0, 100);
    if (scenery_) {
      en.create<bg>(0, 0, 1000);
      en.create<button_back>(0, 0, -2000);
    }
    en.room_goto("room_g1");
    game->step();
    ASSERT_EQ(en.room_name(), "room_g1");
  }

  plat::Engine& e() { return game->engine(); }
  void step(int n = 1) { game->step(n); }

  g1_item* item(int k) {
    if (k == 1) return e().first<g1_item1>();
    if (k == 2) return e().first<g1_item2>();
    return e().first<g1_item3>();
  }
  g1_contour_parrent* outline(int k) {
    if (k == 1) return e().first<g1_contour1>();
    if (k == 2) return e().first<g1_contour2>();
    return e().first<g1_contour3>();
  }
  col_example* swatch() { return e().first<col_example>(); }
  btn_nxt* next() { return e().first<btn_nxt>(); }
  btn_prev* prev() { return e().first<btn_prev>(); }

  void tap(double x, double y) {
    game->press_room(0, x, y);
    step();
    game->release_room(0, x, y);
    step();
  }
  void tap(const plat::Instance* i) { tap(i->x, i->y); }
  // Runs the task on until object 3 has come.
  void until_open() {
    ASSERT_TRUE(game->step_until([&] { return item(3) != nullptr; }, 200));
  }

  std::string stored() { return game->file_exists("save_progress") ? game->read_file("save_progress") : ""; }
  // The colours the task reports named, in order.
  std::vector<std::string> reports();

  std::unique_ptr<test::TestGame> game;
  controller_hand_help* hints = nullptr;
  Mediation* med = nullptr;

 private:
  bool scenery_ = false;
};

inline std::vector<std::string> Room::reports() {
  std::vector<std::string> out;
  for (const std::string& line : game->analytics_lines()) {
    const nlohmann::json j = nlohmann::json::parse(line);
    if (j.at("event") != "mini_games" || !j.at("json").is_string()) continue;
    const nlohmann::json inner = nlohmann::json::parse(j.at("json").get<std::string>());
    if (inner.contains("inrroduce_colors")) out.push_back(inner.at("inrroduce_colors").get<std::string>());
  }
  return out;
}

}  // namespace g1test
