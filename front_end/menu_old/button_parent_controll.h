#pragma once
// The corner button of both main menus: it opens the parental gate with the parent
// corner behind it. Its creation says the menu's greeting once per run, once a
// language is chosen.
#include "shell/touch/button_parent.h"

class button_parent_controll : public button_parent {
  OBJECT(button_parent_controll, button_parent)

 public:
  void on_create() override;
  void on_touch_press() override;
  void on_user_event(int n) override;
  void on_room_end() override;
};
