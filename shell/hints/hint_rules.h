#pragma once
// What the idle hint does in each room. The shell keeps one row per room; each game
// or menu fills its own row from its own folder (hint_row("room_g3").place = ...).
// A room without a `place` rule gets no hint from the controller.
//
// In the main menu in force the hand always taps with "action_1" and, once the tap is
// over, comes back 1 s later; the menu rows give only where it goes.
#include <functional>
#include <map>
#include <string>

class controller_hand_help;
class hand_help;

struct HintRoomRules {
  std::function<void(controller_hand_help&)> place;  // the hint is due: create the hands
  std::function<void(hand_help&)> create;            // a hand's look and first animation
  std::function<void(hand_help&)> step;              // a hand, every frame
  std::function<void(hand_help&)> end_step;          // a hand, at the end of every frame
  std::function<void(hand_help&)> animation_end;     // its animation ended, not yet `back`
  std::function<void(hand_help&)> move_end;          // its move reached its end
  std::function<void(hand_help&)> remove;            // it is removed (what goes with it)
};

class HintTable {
 public:
  // Installs the rows that need nothing but the shell.
  HintTable();
  // The room's row, made empty when missing.
  HintRoomRules& row(const std::string& room) { return rows_[room]; }
  const HintRoomRules* find(const std::string& room) const;

 private:
  std::map<std::string, HintRoomRules> rows_;
};

HintTable& hint_table();
inline HintRoomRules& hint_row(const std::string& room) { return hint_table().row(room); }

// True while the current room is the main menu in force.
bool in_main_menu();
