#pragma once
// The progress overlay of one game pack, over a menu, centred in the room. It shows
// the blended share of its pack's download (only the fake share while another pack
// downloads). The release of the tap that opened it only arms it; a later release
// outside it closes it. Every 2 s it checks the network and, when it is gone, gives
// way to the no-connection notice.
#include <string>

#include "front_end/packs/progress_blend.h"
#include "shell/touch/mtObj.h"

class progress_bar : public mtObj {
  OBJECT(progress_bar, mtObj)

 public:
  static constexpr int kCheckFrames = 120;  // the connection countdown, 2 s

  void on_create() override;
  void on_global_release() override;
  void on_draw() override;

  std::string res = "none";  // the pack shown, set by the creator
  ProgressBlend blend;
  bool armed = false;
  int countdown = kCheckFrames;
  double shown = 0;  // the share drawn last, 0..1
};
