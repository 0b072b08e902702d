#pragma once
// A tap on a main menu's game button, shared by both menus: nothing while the parental
// gate is up; a game whose pack is missing opens the no-connection notice offline, or
// the pack's progress overlay online, and nothing more; otherwise one of the five
// "btn_" sounds, `say_paint` for the colouring book, the game's room, and the click
// held in `sn4` stopped.
#include <functional>
#include <string>

struct MenuGameTap {
  bool active = true;        // the game's pack is ready, or it needs none
  std::string res = "none";  // the game's pack
  std::string room;          // "" none: the sound alone
  bool paint = false;        // the colouring book: its start voice on entry
  std::function<void()> after_sound;  // the old menu's "press"
};

void menu_game_action(const MenuGameTap& tap);
