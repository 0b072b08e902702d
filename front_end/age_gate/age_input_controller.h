#pragma once
// The persistent age-gate controller.
#include "platform/runtime/instance.h"

class age_input_controller : public plat::Instance {
  OBJECT(age_input_controller, plat::Instance)

 public:
  void on_create() override;
};
