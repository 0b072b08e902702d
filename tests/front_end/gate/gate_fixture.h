#pragma once
// The parental gate in the old main menu: the persistent pieces it talks to (the
// touch pool, the state holder, the back button, the analytics controller), the
// gate's images at their stand-in sizes, and an opener of the tests' own.
#include <gtest/gtest.h>

#include <string>

#include "front_end/gate/background_cap.h"
#include "front_end/gate/gate_register.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics.h"
#include "shell/boot/variable.h"
#include "shell/game.h"
#include "shell/game_over/button_back.h"
#include "shell/globals.h"
#include "shell/touch/button_parent.h"
#include "shell/touch/mtPool.h"
#include "shell/view/setup_view.h"
#include "tests/support/test_game.h"

namespace gate {

// Opens the gate on its action, for the parent corner or for itself; a second action
// while `is_right_captcha` is set is the guarded one.
class gate_opener : public button_parent {
  OBJECT(gate_opener, button_parent)

 public:
  bool as_caller = false;
  int guarded = 0;            // actions run after a right answer
  bool right_during = false;  // `is_right_captcha` as the guarded action saw it
  bool panel_during = false;  // the panel still stood then

  void on_create() override {
    sprite_index = plat::eng().gfx().find_image("spr_test_opener");
    button_parent::on_create();
  }
  void on_user_event(int n) override {
    if (n != 15) return;
    if (shell_globals().is_right_captcha) {
      ++guarded;
      right_during = true;
      panel_during = plat::eng().exists<background_cap>();
      return;
    }
    open_parental_gate(as_caller ? id() : plat::kNoInstance);
  }
};

struct GateTest : ::testing::Test {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  gate_opener* opener = nullptr;

  static constexpr double kOpenerX = 100, kOpenerY = 100;  // outside the panel
  static constexpr double kOutsideX = 120, kOutsideY = 520;
  static constexpr double kBetweenX = 512, kBetweenY = 200;  // on the panel, on no button

  void SetUp() override {
    declare_rooms(e);
    for (const auto& r : e.rooms()) r->on_create([] { setup_view(); });
    register_gate(e);
    auto& g = static_cast<plat::RecordingGraphics&>(e.gfx());
    g.add_image("spr_cap_panel", 1000, 700, 1, 500, 350);
    g.add_image("spr_cap_digits", 100, 100, 10, 50, 50);
    g.add_image("spr_cap_close", 60, 60, 1, 30, 30);
    g.add_image("spr_button_back", 100, 100, 2, 50, 50);
    g.add_image("spr_test_opener", 80, 80, 1, 40, 40);
    shell_globals().current_mod = "en";
    game.start("room_start");
    e.create<variable>(0, 0, 0);
    e.create<mtPool>(0, 0, 0);
    e.create<analytics>(0, 0, 100);
    e.create<button_back>(70, 70, -2000);
    enter("room_menu_old");
    opener = e.create<gate_opener>(kOpenerX, kOpenerY, -8);
  }

  void enter(const std::string& room) {
    e.room_goto(room);
    game.step();
    ASSERT_EQ(e.room_name(), room);
  }

  void tap(double x, double y) {
    game.press_room(0, x, y);
    game.step();
    game.release_room(0, x, y);
    game.step();
  }
  void open_by_tap() { tap(kOpenerX, kOpenerY); }

  background_cap* panel() { return game.find<background_cap>(); }
  // The digit button showing `digit`, or one not showing it when `other` is set.
  buton_cap* button(int digit, bool other = false) {
    for (buton_cap* b : game.all<buton_cap>()) {
      if ((b->digit() == digit) != other) return b;
    }
    return nullptr;
  }
  buton_cap* right_button() { return button(panel()->sum); }
  buton_cap* wrong_button() { return button(panel()->sum, true); }

  bool closed() {
    const ShellGlobals& s = shell_globals();
    return !e.exists<background_cap>() && !e.exists<buton_cap>() && !e.exists<close_cap>() &&
           s.captcha_caller == plat::kNoInstance && s.roome.empty() && s.key_block;
  }
  bool open() {
    return e.count<background_cap>() == 1 && e.count<buton_cap>() == 4 && e.count<close_cap>() == 1 &&
           !shell_globals().key_block;
  }
};

}  // namespace gate
