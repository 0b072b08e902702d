#pragma once
// The shared state of the game shell. Start values are those of a fresh run; the
// boot (`start`, `load_settings`), the start room and `variable` set them again.
#include <deque>
#include <string>
#include <vector>

#include "platform/files/json_file.h"
#include "platform/runtime/engine.h"

struct ShellGlobals {
  // Set by the boot.
  bool remote_init = false;  // the remote configuration has arrived
  double voice = 1;          // sound switch, 1 on, 0 off
  double music = 1;          // music switch, 1 on, 0 off
  double new_lang = 1;       // 1 until the device language was offered on the language screen
  std::string current_mod = "xx";  // language in force, "xx" none
  double language_after_update = 0;  // 1: the language screen fetches `language_to_load` again
  std::vector<std::string> allowed_metrica_folders;  // analytics allow-list
  std::string language_to_load = "xx";                // language whose pack is to be fetched
  // Set by the start room.
  bool g14_json_mode = false;
  // Set by `variable`.
  std::string room_next_;        // room being entered; "" none
  int hello_sound = -1;          // sound handle of the menu greeting; -1 none
  bool hello = false;
  double lvl = 0;
  bool blockMultyTouch = false;
  bool is_right_captcha = false;
  plat::InstId captcha_caller = plat::kNoInstance;
  std::string roome;             // where a right answer leads: "room_pc" the parent corner, "" none
  bool key_block = true;         // false while the parental gate is up: two colour games ignore taps
  int last_sound = -1;           // sound handle of the last localized voice
  bool game_over_show = false;
  double col_numb = 0;           // the colouring book's next picture, 0 to 19
  // Written by the main menus on entry, read by the colour games.
  double g6 = 0;                 // 1: feed-the-animals plays its start voice
  int sn4 = -1;                  // the click the menu items stop after their action
  int sn5 = -1;                  // the colour of things' colour name; both menus clear it; -1 none
  double say_paint = 0;          // 1: the colouring book plays its start voice
  bool g14_devmode = false;
  bool g14_first_enter = true;
  double g14_cur_progress = 0;
  double paint_enter_count = 0;  // colouring visits
  std::deque<int> loaded_resources;  // image handles loaded at run time
  double inter_game_ctn = 0;
  plat::Json pombly_skin_map = plat::Json::object();  // the bear's outfit: {"skin": ...}
};

inline ShellGlobals& shell_globals() { return plat::eng().global<ShellGlobals>(); }
