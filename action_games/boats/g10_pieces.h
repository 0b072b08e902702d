#pragma once
// The boats game's pieces: the backdrop, the sea, the stones, the shores, the
// berths and the boat's collision probe.
#include "platform/runtime/instance.h"

// The painted sea, drawn at five times its image's size.
class g10_back : public plat::Instance {
  OBJECT(g10_back, plat::Instance)

 public:
  void on_create() override;
};

// The sea skeleton; its shore slots are hidden (the shores are pieces of their
// own).
class g10_sea : public plat::Instance {
  OBJECT(g10_sea, plat::Instance)

 public:
  void on_create() override;
};

class g10_stone : public plat::Instance {
  OBJECT(g10_stone, plat::Instance)

 public:
  void on_create() override;
};

class earth_1 : public plat::Instance {
  OBJECT(earth_1, plat::Instance)

 public:
  void on_create() override;
};

class earth_2 : public plat::Instance {
  OBJECT(earth_2, plat::Instance)

 public:
  void on_create() override;
};

// Draws frame 0 of its image in `color`'s value and frame 1 in white over it.
void draw_two_frames(const plat::Instance& i, int colour_value, double alpha);

// A berth: frame 0 the jetty in its colour, frame 1 the white details.
class g10_br : public plat::Instance {
  OBJECT(g10_br, plat::Instance)

 public:
  static constexpr double kDepth = -1;
  void on_create() override;
  void on_draw() override;
  int color = 0;
};

// The collision probe the walker moves along the route (a circle about the
// boat's size). While a route is drawn it shows the boat at the pen.
class g10_cboat : public plat::Instance {
  OBJECT(g10_cboat, plat::Instance)

 public:
  static constexpr double kDepth = -1.9;
  void on_create() override;
  void on_draw() override;
  int color = 0;
};
