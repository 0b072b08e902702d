#pragma once
// The persistent holder of the shared state: sets the globals' start values, loads
// the bear's outfit, keeps the queue of voice streams and counts colouring visits
// (20 s in the colouring book entered from the main menu).
#include <deque>

#include "shell/touch/mtObj.h"

class variable : public mtObj {
  OBJECT(variable, mtObj)

 public:
  void on_create() override;
  void on_timer(int n) override;
  void on_room_start() override;
  void on_room_end() override;

  // Voice streams opened for voice files (sound handles); timer 0 empties it.
  std::deque<int> stream_queue;
};

// Loads "outfit_skin.dat"; a missing or damaged file, or one without "skin", is
// replaced by {"skin": "default"}. A "skin" other than "default" or 0-5 reads as "default".
void load_outfit_map();
