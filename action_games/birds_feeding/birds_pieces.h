#pragma once
// The still pieces of the birds-feeding game: the meadow, the bushes and the
// wire.
#include "platform/runtime/instance.h"

class g11_bg : public plat::Instance {
  OBJECT(g11_bg, plat::Instance)
};

class bush : public plat::Instance {
  OBJECT(bush, plat::Instance)
};

// Draws the controller's `curve` as a line of width 5 in #800000.
class wire : public plat::Instance {
  OBJECT(wire, plat::Instance)

 public:
  static constexpr double kWidth = 5;
  static constexpr int kColour = 0x000080;  // #800000, red in the low byte
  void on_draw() override;
};
