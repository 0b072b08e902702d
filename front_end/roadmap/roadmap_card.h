#pragma once
// The card behind one roadmap entry: `spr_roadmap_frame`, without behaviour.
#include "platform/runtime/instance.h"

class roadmap_card : public plat::Instance {
  OBJECT(roadmap_card, plat::Instance)

public:
  void on_create() override;
};
