#pragma once
// Placed in the colouring book: makes the gallery button below the back button.
#include "platform/runtime/instance.h"

class controller_game_decoration : public plat::Instance {
  OBJECT(controller_game_decoration, plat::Instance)

 public:
  void on_create() override;
};
