#pragma once
// One station band of the radio's scale: a filled rectangle of its colour across the
// scale's inner window, with its stream. Custom event 0 sets its side zones from its
// final width.
#include <string>

#include "platform/runtime/instance.h"

class colorwave : public plat::Instance {
  OBJECT(colorwave, plat::Instance)

 public:
  static constexpr double kDepth = -1;

  void on_user_event(int n) override;
  void on_draw() override;

  double width = 0;             // px
  int color = 0xFFFFFF;         // palette value
  std::string sound_name = "none";
  int sound = -1;               // its stream
  double side_zone_width = 0;   // px of each side zone
};
