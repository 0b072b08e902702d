#pragma once
// The old main menu's game buttons, never created itself: scale 0.8, "idle" at twice
// the speed, the press of button_parent unless an overlay of the menu is up, back to
// "idle" after every other animation. Custom event 15 runs action().
#include <string>

#include "shell/touch/button_parent.h"
#include "shell/utilities/utilities.h"

class btn_menu_item_parent_old : public button_parent, public Skinned {
  OBJECT(btn_menu_item_parent_old, button_parent)

 public:
  static constexpr double kScale = 0.8;

  void on_create() override;
  void on_touch_press() override;
  void on_animation_end() override;
  void on_user_event(int n) override;

  std::string my_numb;  // the digits of the object's name
  std::string my_room;  // "room_g" + my_numb when that room exists; "" none
  bool active = true;   // the game's pack is ready, or it needs none

 protected:
  // Custom event 15: the tap's effect (the base has clicked already).
  virtual void action();
};
