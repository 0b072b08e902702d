#pragma once
// The old main menu's game buttons, never created itself. Each member is named
// "btn_g" + its number and shows the skeleton "spr_btn_g" + that number. A game whose
// pack is missing is greyed (with a spinner while the network is up) and its tap opens
// the pack's progress overlay, or the no-connection notice offline, instead of the game.
//
// While idle the button is drawn from a still of its idle pose, kept in a 256 x 256
// render target and made again whenever the platform has dropped it.
#include <string>

#include "shell/touch/button_parent.h"
#include "shell/utilities/utilities.h"

class btn_menu_item_parent_old : public button_parent, public Skinned {
  OBJECT(btn_menu_item_parent_old, button_parent)

 public:
  static constexpr double kScale = 0.8;
  static constexpr int kStillSize = 256;
  static constexpr double kOverlayDepth = -1000;

  ~btn_menu_item_parent_old() override;
  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_touch_press() override;
  void on_animation_end() override;
  void on_user_event(int n) override;
  void on_draw() override;

  // The number in the object's name.
  int number() const;
  int still() const { return still_; }

  std::string my_numb;  // the digits of the object's name
  std::string my_room;  // "room_g" + my_numb when that room exists; "" none
  bool active = true;   // the game's pack is ready, or it needs none
  std::string res = "none";  // the game's pack
  double loading_rotation = 0;

 protected:
  // Custom event 15: the tap's effect (the base has clicked already).
  virtual void action();

 private:
  void make_still();
  void free_still();

  int still_ = -1;  // render target of the idle pose; -1 none
};
