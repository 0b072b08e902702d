#pragma once
// The "new" badge on the shorts launcher: a picture without behaviour.
#include "platform/runtime/instance.h"

class new_game : public plat::Instance {
  OBJECT(new_game, plat::Instance)

 public:
  void on_create() override;
};
