#pragma once
// The caption of the settings frame, "Settings" in the language in force,
// tinted blue.
#include "platform/runtime/instance.h"

class text_settings_pc : public plat::Instance {
  OBJECT(text_settings_pc, plat::Instance)

public:
  void on_create() override;
  void on_destroy() override;
  void on_room_end() override;
  void on_draw() override;

  int text_img = -1; // owned
};
