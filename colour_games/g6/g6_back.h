#pragma once
// The feed-the-animals background: the apple tree and the animal's grass, drawn still
// at the room's centre. It keeps the animals shown since the list was last cleared;
// the list lives with the room.
#include <vector>

#include "platform/runtime/instance.h"

class g6_back : public plat::Instance {
  OBJECT(g6_back, plat::Instance)

 public:
  void on_create() override;

  std::vector<int> spr_list;  // recent animal indexes
};
