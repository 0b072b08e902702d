#pragma once
// The voice-file player: plays one voice file of the language in force and raises its
// caller's custom event once when the line is over (made by `snd_lfplay`).
//
// A line is over when it has run out (then after `pd` more frames), when its position
// has stood still for 10 frames (not started, stalled or paused), or at once when the
// voice switch is off or the file is missing. A room change removes it without a callback.
#include <string>

#include "platform/runtime/instance.h"
#include "shell/event_callback.h"

class fsnd : public plat::Instance {
  OBJECT(fsnd, plat::Instance)

 public:
  ~fsnd() override;
  // Custom event 0 starts the line.
  void on_user_event(int n) override;
  void on_step() override;
  void on_timer(int n) override;
  void on_destroy() override;
  void on_room_end() override;
  void on_draw() override {}

  std::string name;      // the line's file name, with or without extension
  std::string f_name;    // "<code>/<name>[.ogg]"
  EventCallback cb_obj;  // raised with custom event cb_ev
  int cb_ev = 0;
  int pd = 0;            // frames to wait after the line before the callback
  int stream = -1;       // the sound opened on the file; -1 none
  int sound = -1;        // the playing voice; -1 none
  bool is_set = false;   // started and watched
  bool is_playing = false;  // its position has been seen above 0
  double pre_pos = 0;    // position in the previous frame, seconds
  int kill = 0;          // frames in a row without a change of position
  bool voice = true;     // a new line stops this one

 private:
  void start_line();
  // Removes itself and raises the callback; a line that never started calls back first.
  void finish(bool callback_first = false);
  void release();
};
