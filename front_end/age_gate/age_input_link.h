#pragma once
// The privacy-policy link at the view's top left: opens privacy page A ([links]
// privacy_a) and reports "policy_link".
#include <string>

#include "shell/touch/mtObj.h"

class age_input_link : public mtObj {
  OBJECT(age_input_link, mtObj)

 public:
  void on_create() override;
  void on_destroy() override;
  void on_room_end() override;
  void on_touch_press() override;
  void on_global_release() override;

  // Keeps the text and renders it as the link's own image.
  void link_init(const std::string& text);

  std::string text;
  bool held = false;
};
