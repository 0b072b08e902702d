#pragma once
// Marker of a parcel that the drone hint visits; no behaviour of its own.
#include "platform/runtime/instance.h"

class right_box : public plat::Instance {
  OBJECT(right_box, plat::Instance)

 public:
  void on_create() override;
};
