#pragma once
// The persistent ad-mediation controller.
#include "platform/runtime/instance.h"

class Mediation : public plat::Instance {
  OBJECT(Mediation, plat::Instance)

 public:
  void on_create() override;
};
