#pragma once
// The first-run overlays of the main menus: the view dimmed and every press taken,
// except on the one button lifted above the overlay for the child to start with.
// They stay until the room ends, and then clear the hint's `help`.
//
// `block_everything_except_g_shorts` lifts the shorts launcher (and its badge) in the
// "en" and "ru" menu; `block_everything_except_g1` lifts game 1's button.
#include <string>

#include "shell/touch/mtObj.h"

class block_everything_parent : public mtObj {
  OBJECT(block_everything_parent, mtObj)

 public:
  // Covers the view with the one-pixel mask image.
  void on_create() override;
  void on_draw() override;
  void on_room_end() override;
};

class block_everything_except_g_shorts : public block_everything_parent {
  OBJECT(block_everything_except_g_shorts, block_everything_parent)

 public:
  void on_create() override;
};

class block_everything_except_g1 : public block_everything_parent {
  OBJECT(block_everything_except_g1, block_everything_parent)

 public:
  // Lifts the old menu's `btn_g1`, or in the new menu the first `menu_button_new`
  // that opens `room_g1`.
  void on_create() override;
};

constexpr double kFirstRunOverlayDepth = -5000;

// The settings.ini [vars] flag of an overlay: true when it was still set, and then it
// is cleared.
bool take_first_run_flag(const std::string& key);

// Both menus' game-1 overlay: in the install's first launch only, once, with `help`
// set so that the hint hand shows the lifted button.
void open_first_game_overlay();
