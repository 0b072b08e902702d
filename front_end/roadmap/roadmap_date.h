#pragma once
// A date plate of the roadmap: its ribbon, and from timer 0 on its text over
// it. The room gives the text after the creation, so the text renders at timer
// 0.
#include <string>

#include "platform/runtime/instance.h"

class roadmap_date : public plat::Instance {
  OBJECT(roadmap_date, plat::Instance)

public:
  void on_create() override;
  void on_destroy() override;
  void on_room_end() override;
  void on_timer(int n) override;
  void on_draw() override;

  std::string text;
  int text_img = -1; // owned; -1 until rendered
  bool rendered = false;
};
