#pragma once
// The feed-the-animals controller: the first task of a visit, after the start voice when
// the game was entered from a main menu. Timer 0 builds the first task once the voice
// has been said.
#include "platform/runtime/instance.h"

class g6_room_control : public plat::Instance {
  OBJECT(g6_room_control, plat::Instance)

 public:
  void on_create() override;
  void on_timer(int n) override;
  void on_room_end() override;
};
