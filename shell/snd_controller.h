#pragma once
// The persistent voice queue.
#include "platform/runtime/instance.h"

class snd_controller : public plat::Instance {
  OBJECT(snd_controller, plat::Instance)

 public:
  void on_create() override;
};
