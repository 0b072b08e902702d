#pragma once
// The radio's needle. Every frame it finds the station under it, reports a change of
// station, and sets the controller's mix (station volume and noise) from where it
// stands in the station: the side zones fade the music in through the noise, the
// centre plays it clean and, on the asked colour, is tuned.
//
// Timer 0: `current_wave_time` + 3 every 3 s (restarted by a reported change).
#include "platform/runtime/instance.h"

class indicator : public plat::Instance {
  OBJECT(indicator, plat::Instance)

 public:
  static constexpr double kDepth = -4;
  static constexpr int kWaveTimer = 3 * 60;

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;

  double xmin = 0, xmax = 0;  // room x of the needle's ends of travel
  plat::InstId target = plat::kNoInstance;  // the station it stands in
  double current_wave_time = 0;  // s in 3-s steps since it last entered another station
  bool start_game_lock = true;   // until it has found its first station
};
