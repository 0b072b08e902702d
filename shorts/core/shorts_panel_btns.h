#pragma once
// The end bar of a short and its two buttons: the bar waits below the stage, unseen
// through the stage clip, and rises once the short is finished, carrying next (the next
// short) and restart (the same short once more); they take presses once it has risen.
// Scene 1's copies of the buttons call the routines below.
#include "platform/runtime/instance.h"
#include "shell/touch/btn.h"

class shorts_panel_btns : public plat::Instance {
  OBJECT(shorts_panel_btns, plat::Instance)

 public:
  static constexpr double kDepth = -990;
  static constexpr const char* kImage = "shorts_general_substrate_1";
  static constexpr double kSpeed = 10;       // units per frame up
  static constexpr double kButtonsDown = 80;  // the buttons below the bar's top, stage units

  void on_create() override;
  void on_step() override;
  void on_draw() override;

  bool game_finish = false;  // the controller finished the short
  bool finish_move = false;  // the bar has risen
};

// Next and restart: alike but for the image and the action; not an object type of its own.
class shorts_bar_game_btn : public btn {
 public:
  void on_create() override;
  void on_touch_press() override;
  void on_user_event(int n) override;
  void on_draw() override;

 protected:
  shorts_bar_game_btn(const char* image, void (*action)()) : image_(image), action_(action) {}

 private:
  const char* image_;
  void (*action_)();
};

class shorts_next_game_btn : public shorts_bar_game_btn {
  OBJECT(shorts_next_game_btn, btn)

 public:
  static constexpr double kDepth = -991;
  static constexpr const char* kImage = "spr_btn_next_game";

  shorts_next_game_btn();
};

class shorts_restart_game_btn : public shorts_bar_game_btn {
  OBJECT(shorts_restart_game_btn, btn)

 public:
  static constexpr double kDepth = -991;
  static constexpr const char* kImage = "spr_btn_restart_game";

  shorts_restart_game_btn();
};

// False while an end bar exists that has not risen yet: next and restart refuse presses.
bool short_bar_risen();
// Next: not a replay; the shutters close and, closed, go on to the next short.
void short_next_action();
// Restart: a replay; the store as saved (dropping the play just finished), the room's
// scene out of the queue, and the shutters close to reopen the same room.
void short_restart_action();
