#pragma once
// An obstacle of the drone hint's route planning, set on a parcel of another colour;
// its creator gives it the parcel's image and size. No behaviour of its own.
#include "platform/runtime/instance.h"

class wrong_box : public plat::Instance {
  OBJECT(wrong_box, plat::Instance)

 public:
  void on_create() override;
};
