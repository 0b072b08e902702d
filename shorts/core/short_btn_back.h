#pragma once
// The back button of a short; it leaves for the main menu through the exit transition
// and, in a finished short, saves and reports it first.
#include "platform/runtime/instance.h"

class short_btn_back : public plat::Instance {
  OBJECT(short_btn_back, plat::Instance)

 public:
  static constexpr double kPlace = 70;  // units from the view's top-left corner
  static constexpr double kDepth = -1001;

  plat::InstId contr_id = plat::kNoInstance;  // the scene's controller
  bool track_back_key = true;                 // takes the device back key
};
