#pragma once
// The new main menu's builder: the corner button, the sixteen landscape buttons of
// `menu_button_pos`, the game-1 overlay of the install's first launch, and the
// attention cycle: one button at a time plays its image once, the next 1 s after the
// last one's end; a greyed button's turn is skipped at once.
//
// Timer 0 raises custom event 0, the next turn.
#include <array>
#include <string>

#include "platform/runtime/engine.h"
#include "platform/runtime/instance.h"

struct MenuButtonRow {
  const char* image;
  double x, y;
  const char* room;  // "" none
  double base_offset;  // from the position down to the base line, at scale 1
};

// In creation order, which is the attention cycle's. The image numbers do not follow
// the games: "spr_menu5" opens game 6 and "spr_menu6" the colouring book.
extern const std::array<MenuButtonRow, 16> menu_button_pos;

class main_menu_controller_new : public plat::Instance {
  OBJECT(main_menu_controller_new, plat::Instance)

 public:
  static constexpr int kTurn = plat::kFps;  // from an animation's end to the next turn
  static constexpr double kCornerButton = 70;  // from the view's top-left corner
  static constexpr double kCornerDepth = -2001;
  static constexpr int kHouseRow = 14;

  void on_create() override;
  void on_timer(int n) override;
  void on_user_event(int n) override;

  int attention_position = 0;  // row of the next turn
  int last_position = 0;       // the last row

 private:
  void next_attention();
};
