#pragma once
// The parental gate: a panel over the dimmed view asking a small sum, four digit
// buttons and a close button. It stands between a child and the parent corner, and
// also serves an opener that registers itself as `captcha_caller`.
//
// The gate is open while a `background_cap` exists. Openers go through
// open_parental_gate(), which refuses while one is open.
//
// `buton_cap` custom events: 15 the digit's action (a right answer leads on, a wrong
// one closes), 0 closes the whole gate (every way of closing raises it on the digit
// buttons). `close_cap` custom event 15 closes the gate; so does the back key while
// it exists. Depths: the panel -3000, the buttons -3001.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/instance.h"
#include "shell/touch/button_parent.h"
#include "shell/touch/mtObj.h"

class background_cap : public mtObj {
  OBJECT(background_cap, mtObj)

 public:
  static constexpr double kDepth = -3000;
  static constexpr double kButtonDepth = -3001;
  static constexpr double kScale = 0.5;             // the panel is drawn at half its image's size
  static constexpr int kQuestionColour = 0x0D51B5;  // #B5510D

  // Reports the opening, draws the sum and places the four digit buttons.
  void on_create() override;
  // Lets go of any button that a digit held when the gate went away.
  void on_destroy() override;
  void on_draw() override;
  // A finger lifted outside the panel closes the gate.
  void on_global_release() override;

  double drawn_width() const;   // room units
  double drawn_height() const;  // room units

  int sum = 0;            // 2 to 9, the right digit
  int a = 0;              // 1 to the sum
  int b = 0;              // the sum minus a, 0 to the sum minus 1
  std::string question;   // "a + b = ?"
  std::vector<int> used;  // the digits placed so far, the sum first

 private:
  std::uint64_t created_frame_ = 0;
};

class buton_cap : public button_parent {
  OBJECT(buton_cap, button_parent)

 public:
  static constexpr double kScale = 0.75;

  void on_create() override;
  void on_user_event(int n) override;

  // The digit shown, which is the image frame.
  int digit() const { return static_cast<int>(image_index); }

 private:
  void answer();
  void close_gate();
};

class close_cap : public button_parent {
  OBJECT(close_cap, button_parent)

 public:
  void on_create() override;
  void on_user_event(int n) override;
  void on_key_press(int key) override;
};

// The opening road of the gate's openers: the panel at the room's centre, then what
// a right answer does (the parent corner when `caller` is none, else the caller's
// custom event 15 once more, with `is_right_captcha` set), then the close button at
// the panel's top-right corner. Returns false, and opens nothing, while a gate is open.
bool open_parental_gate(plat::InstId caller = plat::kNoInstance);

// Removes the panel, the close button and every digit button, and nothing else.
void remove_parental_gate();
