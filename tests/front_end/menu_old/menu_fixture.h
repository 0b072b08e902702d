#pragma once
// The old main menu after a real boot: the whole game registered, a language chosen
// in "lang_new.ini", the boot run until the menu is built.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "front_end/menu_old/btn_g.h"
#include "front_end/menu_old/menu_pack_hooks.h"
#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "tests/support/test_game.h"

namespace menu {

struct Boot {
  std::string language = "en";
  std::string settings;  // "settings.ini", "" none
  std::string platform_ini;
  int display_w = 1280, display_h = 720;
  bool game_packs = true;  // every game pack on the device
};

inline test::TestGameOptions options(const Boot& b) {
  test::TestGameOptions o;
  o.display_w = b.display_w;
  o.display_h = b.display_h;
  o.platform_ini = b.platform_ini;
  o.first_room.clear();
  o.files.push_back({"lang_new.ini", "[main]\nlang = " + b.language + "\nnew_lang = 0\n"});
  if (!b.settings.empty()) o.files.push_back({"settings.ini", b.settings});
  // Languages other than these two need their pack on the device.
  if (b.language != "en" && b.language != "ru") o.files.push_back({"packs/" + b.language + "/gc_red.ogg", ""});
  if (b.game_packs) {
    for (const char* pack : {"apple_game", "sd/birds", "sd/g-8", "race_game", "sd/radio"}) {
      o.files.push_back({std::string("packs/") + pack + "/pack.txt", ""});
    }
  }
  return o;
}

// The images the recording graphics does not load, at their stand-in sizes.
inline void add_test_images(plat::Engine& e) {
  auto* g = dynamic_cast<plat::RecordingGraphics*>(&e.gfx());
  if (!g) return;
  g->add_image("spr_mask_scr", 1, 1, 1, 0, 0);
  g->add_image("spr_button_parent_controll", 100, 100, 1, 50, 50);
  g->add_image("spr_button_back", 100, 100, 2, 50, 50);
  g->add_image("spr_new_game", 70, 70, 1, 35, 35);
  g->add_image("spr_logo_loading", 80, 80, 1, 40, 40);
  g->add_image("spr_cap_panel", 1000, 700, 1, 500, 350);
  g->add_image("spr_cap_digits", 100, 100, 10, 50, 50);
  g->add_image("spr_cap_close", 60, 60, 1, 30, 30);
  g->add_image("spr_no_internet", 700, 300, 1, 350, 150);
}

struct MenuGame {
  // `before` runs before the boot starts (pack hooks, graphics).
  explicit MenuGame(const Boot& b = {}, const std::function<void(MenuGame&)>& before = {})
      : game(options(b)), e(game.engine()) {
    add_test_images(e);
    if (before) before(*this);
    game.start("room_start");
    reach_menu();
  }

  test::TestGame game;
  plat::Engine& e;

  void reach_menu() {
    ASSERT_TRUE(game.step_until([&] { return e.room_name() == "room_menu_old"; }, 2000)) << e.room_name();
    game.step();
  }
  // Leaves for another room and comes back, as a game's exit does.
  void revisit() {
    e.room_goto("room_pc_new");
    game.step(2);
    e.room_goto("room_menu_old");
    game.step(2);
    ASSERT_EQ(e.room_name(), "room_menu_old");
  }
  void tap(double x, double y) {
    game.press_room(0, x, y);
    game.step();
    game.release_room(0, x, y);
    game.step();
  }
  template <class T>
  void tap(const T* inst) {
    ASSERT_NE(inst, nullptr);
    tap(inst->x, inst->y);
  }
  // The menu button of number n; nullptr when there is none.
  btn_menu_item_parent_old* button(int n) {
    btn_menu_item_parent_old* found = nullptr;
    e.with<btn_menu_item_parent_old>([&](btn_menu_item_parent_old& b) {
      if (b.number() == n) found = &b;
    });
    return found;
  }
};

}  // namespace menu
