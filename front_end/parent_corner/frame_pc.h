#pragma once
// The settings frame of the parent corner: an image without behaviour. The
// width of `spr_frame_pc` sets the wrap width of the caption and of the links.
#include "platform/runtime/instance.h"

class frame_pc : public plat::Instance {
  OBJECT(frame_pc, plat::Instance)

public:
  void on_create() override;
};

// The width of `spr_frame_pc` in pixels; 0 when it is missing.
double frame_pc_width();
