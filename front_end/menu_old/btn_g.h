#pragma once
// The old main menu's buttons of games 1 to 14. Game 1's button also runs the
// menu's attention cycle: every 4 s one button after another, in `order`, wiggles
// once to draw the child's eye.
#include <array>

#include "front_end/menu_old/btn_menu_item_parent_old.h"
#include "platform/runtime/engine.h"

class btn_g1 : public btn_menu_item_parent_old {
  OBJECT(btn_g1, btn_menu_item_parent_old)

 public:
  static constexpr int kTurn = 4 * plat::kFps;  // frames between two turns

  void on_create() override;
  void on_timer(int n) override;

  // Button numbers in the order they wiggle; 15 is the shorts launcher.
  std::array<int, 15> order{1, 2, 3, 4, 5, 6, 7, 8, 15, 9, 10, 11, 12, 13, 14};
  int position = 0;  // in `order`
  int items = 1;     // menu buttons in the room, counted one frame after creation
};

#define COLOURS_MENU_BUTTON(N)                      \
  class btn_g##N : public btn_menu_item_parent_old { \
    OBJECT(btn_g##N, btn_menu_item_parent_old)       \
  };

COLOURS_MENU_BUTTON(2)
COLOURS_MENU_BUTTON(3)
COLOURS_MENU_BUTTON(4)
COLOURS_MENU_BUTTON(5)
COLOURS_MENU_BUTTON(6)
COLOURS_MENU_BUTTON(7)
COLOURS_MENU_BUTTON(8)
COLOURS_MENU_BUTTON(9)
COLOURS_MENU_BUTTON(10)
COLOURS_MENU_BUTTON(11)
COLOURS_MENU_BUTTON(12)
COLOURS_MENU_BUTTON(13)
COLOURS_MENU_BUTTON(14)

#undef COLOURS_MENU_BUTTON

// Adds btn_g1 to btn_g14 to the type registry.
void register_menu_buttons();
