#pragma once
// The back button of a short; it leaves for the main menu through the exit transition
// and, in a finished short, saves and reports it first. The device back key acts at
// once, without the press animation. Scene 1's copy calls the routines below.
#include "platform/runtime/instance.h"
#include "shell/touch/btn.h"

class short_btn_back : public btn {
  OBJECT(short_btn_back, btn)

 public:
  static constexpr double kPlace = 70;  // units from the view's top-left corner
  static constexpr double kDepth = -1001;
  static constexpr const char* kImage = "spr_short_btn_back";

  void on_create() override;
  void on_user_event(int n) override;
  void on_key_press(int key) override;
  void on_room_end() override;

  plat::InstId contr_id = plat::kNoInstance;  // the scene's controller; none in the debug room
  bool track_back_key = true;                 // takes the device back key
};

// Leaves the short: a finished one (the controller's `finish_g`) is saved and its end
// reported, audio stops, the exit transition starts and, during the first play, the
// count of shorts ended goes out. Nothing at all while the transition exists, so a key
// during the press animation leaves once.
void short_back_action(plat::InstId contr);
// Every `btn` takes touches again and the touch pool is on: the button's removal duty,
// run at its room's end since a room change runs no destroy handler.
void short_back_release();
