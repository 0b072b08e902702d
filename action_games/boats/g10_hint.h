#pragma once
// The hint: a track that plans the route from the boat to the right berth's
// centre on its first frame, and the ghost boat that sails it at 7 px a frame.
#include "platform/runtime/instance.h"

class g10_hintTrack : public plat::Instance {
  OBJECT(g10_hintTrack, plat::Instance)

 public:
  static constexpr double kTop = 95, kBottom = 625;

  ~g10_hintTrack() override;
  void on_step() override;
  // Appends the probe's place when it is more than 20 px from the last route
  // point.
  void addHpoint(double px, double py);

  double tx = 0, ty = 0;  // the right berth's centre
  int color = 0;
  int pth = -1;
  double lax = 0, lay = 0;
  bool built = false;
};

class g10_hboat : public plat::Instance {
  OBJECT(g10_hboat, plat::Instance)

 public:
  static constexpr double kSpeed = 700;
  static constexpr double kAlpha = 0.6;
  void on_step() override;
  void on_path_end() override;
  void on_timer(int n) override;
  void on_draw() override;
  int color = 0;
  plat::InstId track = plat::kNoInstance;
};
