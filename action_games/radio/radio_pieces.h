#pragma once
// The radio's still pieces: the backdrop, the table, the scale and the wheel's two
// arrows (shown only while the strip is unlocked). Each takes its image from the
// controller at its creation.
#include "platform/runtime/instance.h"
#include "shell/touch/mtObj.h"

class radio_bg : public plat::Instance {
  OBJECT(radio_bg, plat::Instance)

 public:
  void on_create() override;
};

class table : public plat::Instance {
  OBJECT(table, plat::Instance)

 public:
  void on_create() override;
};

// The scale: the stations fill its inner window (7 px in from its left, 6 from its top).
class wave_panel : public mtObj {
  OBJECT(wave_panel, mtObj)

 public:
  static constexpr double kInsetX = 7, kInsetY = 6;
  void on_create() override;
};

class arrow_up : public plat::Instance {
  OBJECT(arrow_up, plat::Instance)

 public:
  void on_create() override;
  void on_draw() override;
};

class arrow_down : public plat::Instance {
  OBJECT(arrow_down, plat::Instance)

 public:
  void on_create() override;
  void on_draw() override;
};
