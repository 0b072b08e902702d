#pragma once
// The persistent room background.
#include "platform/runtime/instance.h"

class bg : public plat::Instance {
  OBJECT(bg, plat::Instance)

 public:
  void on_create() override;
};
