#pragma once
// Plays a chain of sounds through `snd`, each once the previous one no longer plays,
// then runs a follow-up one frame after the last. A watchdog compares the playing
// sound's position every 20 frames with its position 10 frames before; the first time
// it has not moved, the follow-up runs 2 s later, sounds left over included.
// Made by `play_list`; removed any other way, it runs no follow-up.
#include <deque>
#include <optional>
#include <vector>

#include "platform/runtime/instance.h"
#include "shell/sound/play_list.h"

class player : public plat::Instance {
  OBJECT(player, plat::Instance)

 public:
  void on_step() override;
  void on_timer(int n) override;
  void on_draw() override {}

  std::deque<int> list;                         // sounds still to play, first to last
  ListScript script;                            // the follow-up; empty for none
  std::optional<std::vector<plat::Value>> args;  // its arguments; none: not a list
  int playing = -1;                             // the voice playing now; -1 none
  double prev_track_pos = -1;                   // its position at the last sample, seconds
  int check_timeout = 10;                       // frames until the next sample
  bool bol = true;                              // the give-up has not been armed yet
};
