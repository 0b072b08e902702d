#pragma once
// The new main menu after a real fresh boot whose remote configuration picks it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "front_end/menu_new/main_menu_controller_new.h"
#include "front_end/menu_new/menu_button_new.h"
#include "platform/runtime/settings.h"
#include "tests/front_end/menu_old/menu_fixture.h"

namespace menu_new {

struct Boot {
  std::string language = "en";
  std::vector<std::string> missing_packs;  // game packs not on the device
  int display_w = 1280, display_h = 720;
};

// The button images at their stand-in sizes, for the recording graphics' hit tests.
inline void add_button_images(plat::Engine& e) {
  auto* g = dynamic_cast<plat::RecordingGraphics*>(&e.gfx());
  if (!g) return;
  for (const MenuButtonRow& r : menu_button_pos) {
    const std::string name = r.image;
    const int w = name == "spr_menu_pombly_house" ? 170 : name == "spr_menu_coming_soon" ? 110 : 140;
    const int h = std::max(w, static_cast<int>(r.base_offset) + 60);
    g->add_image(name, w, h, 20, w / 2.0, h - r.base_offset);
  }
  g->add_image("spr_menu_pombly_house_coming_soon", 64, 64, 1, 32, 32);
}

struct MenuGame {
  explicit MenuGame(const Boot& b = {}, const std::function<void(MenuGame&)>& before = {})
      : game(options(b)), e(game.engine()) {
    menu::add_test_images(e);
    add_button_images(e);
    game.write_file("remote.json", R"({"show_new_menu":1})");
    e.global<plat::Settings>().set("remote_config", "source", game.data_dir() + "/remote.json");
    if (before) before(*this);
    game.start("room_start");
    EXPECT_TRUE(game.step_until([&] { return e.room_name() == "room_menu_new"; }, 2000)) << e.room_name();
    game.step();
  }

  static test::TestGameOptions options(const Boot& b) {
    menu::Boot old;
    old.language = b.language;
    old.display_w = b.display_w;
    old.display_h = b.display_h;
    old.game_packs = false;
    test::TestGameOptions o = menu::options(old);
    for (const char* pack : {"apple_game", "sd/birds", "sd/g-8", "race_game", "sd/radio"}) {
      if (std::find(b.missing_packs.begin(), b.missing_packs.end(), pack) == b.missing_packs.end()) {
        o.files.push_back({std::string("packs/") + pack + "/pack.txt", ""});
      }
    }
    return o;
  }

  test::TestGame game;
  plat::Engine& e;

  void revisit() {
    e.room_goto("room_pc_new");
    game.step(2);
    e.room_goto("room_menu_new");
    game.step(2);
    ASSERT_EQ(e.room_name(), "room_menu_new");
  }
  // The button of a table row, in creation order.
  menu_button_new* button(int row) {
    return static_cast<menu_button_new*>(e.nth(menu_button_new::static_type(), row));
  }
  // A point well inside a row's button (the radio's origin is its bottom edge).
  static double inside_y(const menu_button_new& b) { return b.y - 20; }
  void press(const menu_button_new* b, int finger = 0) { game.press_room(finger, b->x, inside_y(*b)); }
  void release(const menu_button_new* b, int finger = 0) { game.release_room(finger, b->x, inside_y(*b)); }
  void tap(const menu_button_new* b) {
    ASSERT_NE(b, nullptr);
    press(b);
    game.step();
    release(b);
    game.step();
  }
};

}  // namespace menu_new
