/*
 * Picks a short as soon as the button exists, so that the action only has to open it. Preparation
 * calls back into event 1, which fills the scene number and room name, and the action does nothing
 * while the number is still -1. A launch also updates the play flags in memory and in the ini
 * file.
 */
#include "shorts/launcher/btn_g15.h"

#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics.h"
#include "shell/boot/room_goto_f.h"
#include "shell/dialogs/dialog_hooks.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shorts/core/choose_color_game.h"
#include "shorts/core/prepare_shorts.h"
#include "shorts/core/shorts_store.h"

void btn_g15::on_create() {
  btn_menu_item_parent_old::on_create();
  set_anim(*this, "idle");
  // Both are reset before `prepare_shorts`, since its callback fills them; resetting afterwards
  // could wipe the pick.
  rm_short = kNoShort;
  short_num = -1;
  prepare_shorts([this] { user_event(1); });
}

void btn_g15::on_touch_press() {
  btn_menu_item_parent_old::on_touch_press();
  // Also when the base refused the press: the child sees the tap.
  set_anim(*this, "press");
}

void btn_g15::on_user_event(int n) {
  switch (n) {
    case 0:
      shorts_store_create();
      break;
    case 1:
      short_num = choose_color_game();
      rm_short = short_room_name(short_num);
      break;
    default:
      btn_menu_item_parent_old::on_user_event(n);
  }
}

void btn_g15::action() {
  if (hook_parental_gate_up()) return;
  if (short_num == -1) return;
  plat::Engine& e = plat::eng();
  game_audio().stop_all();
  snd("btn_" + std::to_string(e.rng().irandom_range(1, 5)));
  room_goto_f(rm_short);

  plat::IniFile ini(plat::data_path(analytics::kIni));
  services_globals().new_game_shorts = 0;
  ini.write_number(analytics::kSection, "new_game_shorts", 0);
  if (analytics* a = e.first<analytics>()) {
    // Steps 0 to 1 on the first launch and 1 to -1 on the second; from then on neither branch
    // matches and the value stays.
    if (a->shorts_first_play == 0) {
      a->shorts_first_play = 1;
      ini.write_number(analytics::kSection, "shorts_first_play", 1);
    } else if (a->shorts_first_play == 1) {
      a->shorts_first_play = -1;
      ini.write_number(analytics::kSection, "shorts_first_play", -1);
    }
  }
  ini.close();
}
