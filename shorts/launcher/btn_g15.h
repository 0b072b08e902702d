#pragma once
// The shorts launcher, an item of the old main menu (English and Russian only). Its
// creation prepares the shorts and picks the first short, so the room to open is known
// before any press; its action opens that room and marks the shorts as launched.
//
// Custom events: 0 a new learning store; 1 the pick (`short_num`, `rm_short`);
// 15 the action.
#include <array>
#include <string>
#include <string_view>

#include "front_end/menu_old/btn_menu_item_parent_old.h"
#include "shorts/core/shorts_palette.h"

class btn_g15 : public btn_menu_item_parent_old {
  OBJECT(btn_g15, btn_menu_item_parent_old)

 public:
  static constexpr const char* kNoShort = "rm_menu_land";  // the target before the pick; no such room

  void on_create() override;
  void on_touch_press() override;
  void on_user_event(int n) override;

  int short_num = -1;          // the scene of the next short; -1 before the pick
  std::string rm_short = kNoShort;
  const std::array<int, 20>& room_numbers = kRoomNumbers;
  const std::array<std::string_view, 12>& shorts_name_colors = kShortsNameColors;

 protected:
  void action() override;
};
