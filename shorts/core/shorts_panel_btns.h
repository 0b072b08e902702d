#pragma once
// The end bar of a short and its two buttons: the bar waits below the stage and rises
// once the short is finished, carrying next (the next short) and restart (the same
// short once more).
#include "platform/runtime/instance.h"

class shorts_panel_btns : public plat::Instance {
  OBJECT(shorts_panel_btns, plat::Instance)

 public:
  static constexpr double kDepth = -990;

  bool game_finish = false;  // the controller finished the short
  bool finish_move = false;  // the bar has risen
};

class shorts_next_game_btn : public plat::Instance {
  OBJECT(shorts_next_game_btn, plat::Instance)

 public:
  static constexpr double kDepth = -991;
};

class shorts_restart_game_btn : public plat::Instance {
  OBJECT(shorts_restart_game_btn, plat::Instance)

 public:
  static constexpr double kDepth = -991;
};
