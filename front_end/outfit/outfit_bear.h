#pragma once
// The bear of the outfit cabinet: it wears the saved outfit, waves on arrival, then
// breathes and now and then looks round; dressed, it jumps for joy or twirls.
#include "platform/runtime/instance.h"
#include "shell/utilities/utilities.h"

class outfit_bear : public plat::Instance, public Skinned {
  OBJECT(outfit_bear, plat::Instance)

 public:
  void on_create() override;
  void on_animation_end() override;
  void on_room_end() override;

  // Puts on outfit `index` ("skin_" + it).
  void wear(int index);
};
