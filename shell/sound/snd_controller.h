#pragma once
// The persistent voice queue: one voice line at a time. Timer 0 marks the end of the
// line that plays (its length in frames) and starts the next queued clip; every room
// end empties the queue and stops the last line.
#include <deque>

#include "platform/runtime/instance.h"

class snd_controller : public plat::Instance {
  OBJECT(snd_controller, plat::Instance)

 public:
  void on_create() override;
  void on_timer(int n) override;
  void on_room_end() override;

  std::deque<int> sound_queue;  // voice clips (sound handles) waiting for their turn
  bool allow_sound = true;      // no line plays; a new one may start
  int g14_help_snd = -1;        // voice handle of the birds-attack help line; -1 none
};

// The hint controller shows its hint in the next timer phase (its timer 0 = 1 frame).
void hook_hint_now();
