#pragma once
// The persistent idle-hint controller.
#include "shell/mtObj.h"

class controller_hand_help : public mtObj {
  OBJECT(controller_hand_help, mtObj)

 public:
  void on_create() override;
};
