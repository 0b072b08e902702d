#pragma once
// The persistent static cross-promotion controller.
#include "platform/runtime/instance.h"

class SPromo : public plat::Instance {
  OBJECT(SPromo, plat::Instance)

 public:
  void on_create() override;
};
