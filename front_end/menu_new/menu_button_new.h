#pragma once
// A button of the new main menu's landscape: a game, the bear's house or the
// coming-soon sign. Its image rests on one frame until the attention cycle plays it
// once. It shrinks about its base line (the bottom of its image) rather than its
// origin, and acts on release without the click. A game whose pack is missing is
// greyed, with a spinner while the network is up, and its tap opens the pack's
// progress overlay, or the no-connection notice offline.
#include <string>

#include "shell/touch/button_parent.h"

class menu_button_new : public button_parent {
  OBJECT(menu_button_new, button_parent)

 public:
  static constexpr double kSpinStep = 5;     // degrees per frame
  static constexpr double kHouseSignX = -11;  // the house's coming-soon sign, from x

  void on_create() override;
  void on_step() override;
  void on_touch_press() override;
  void on_animation_end() override;
  void on_user_event(int n) override;
  void on_draw() override;
  bool clicks() const override { return false; }

  std::string my_room;       // "" none: the house and the sign
  bool active = true;        // the game's pack is ready, or it needs none
  std::string res = "none";  // the game's pack
  int pack_index = -1;       // its row in the downloader's `for_load`; -1 none
  double loading_rotation = 0;
  double base_offset = 0;  // from the position down to the base line, at scale 1
  double base_line = 0;
  bool house = false;  // draws the coming-soon sign over itself
};

// The first button that opens `room_g1`; nullptr when there is none.
menu_button_new* first_game_button();
