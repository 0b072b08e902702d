#pragma once
// A button of the fallback menu that follows a failed first download: retry the
// language (type 0), play in English (1), or choose another language (2).
#include <string>

#include "shell/touch/button_parent.h"

class btn_alt_menu : public button_parent {
  OBJECT(btn_alt_menu, button_parent)

 public:
  static constexpr double kTextSize = 22;
  static constexpr double kMinTextSize = 10;  // the shrinking stops here
  static constexpr double kMaxTextHeight = 45;

  void on_create() override;
  void on_destroy() override;
  void on_room_end() override;
  void on_timer(int n) override;
  void on_touch_press() override;
  void on_user_event(int n) override;
  void on_draw() override;

  // The text of its type, "#" still in it.
  std::string text() const;
  // Renders the text of its type, one size smaller while it is too tall, down to
  // kMinTextSize.
  void render_text();
  void fit_text(const std::string& with_hashes);

  int b_type = 2;
  std::string language;
  int text_img = -1;  // owned
  double text_size = kTextSize;  // the size the image was rendered at
};
