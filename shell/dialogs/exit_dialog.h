#pragma once
// The exit dialog of the main menu: the view dimmed, "press again to exit" in the
// language in force. It closes by itself after 3 s; the back key pressed while it is
// up says goodbye and quits once the goodbye has been said.
#include "shell/touch/mtObj.h"

class exit_dialog : public mtObj {
  OBJECT(exit_dialog, mtObj)

 public:
  void on_create() override;
  void on_destroy() override;
  void on_room_end() override;
  void on_timer(int n) override;
  void on_key_press(int key) override;
  void on_draw() override;

  bool exit_app = false;  // the goodbye has started; the game quits at timer 2
  int text_img = -1;      // the rendered exit text, owned
};
