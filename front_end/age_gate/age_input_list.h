#pragma once
// The wheel of years with its grey veil, and its Cancel and OK buttons.
//
// Rows are 80 px apart; `offset` 0 puts row 0 on the centre line. The first choice has
// rows 0 to 121 with "----" at row 14 between ages 13 and 14; a later one rows 0 to
// 120, the age itself. A drag moves it about twice as far as the finger; a released
// speed 2k runs k × (k - 1) px, and every release is snapped so the run ends on a row.
//
// Custom events: 0 Cancel (removes the wheel), 1 OK (refused while held, running or on
// "----"; else the window takes the age). `age_input_btn`: touches off for its first
// 5 frames (timer 0), then a press raises the wheel's event of its type.
#include <string>

#include "platform/runtime/instance.h"
#include "shell/touch/mtObj.h"

class age_input_list : public mtObj {
  OBJECT(age_input_list, mtObj)

 public:
  static constexpr double kRow = 80;

  void on_create() override;
  void on_destroy() override;
  void on_room_end() override;
  void on_step() override;
  void on_draw() override;
  void on_touch_press() override;
  void on_global_release() override;
  void on_user_event(int n) override;

  // No age: the first choice (rows 0 to 121, on "----"); an age: a later one, on it.
  void age_list_set_start_year(int start_age = -1);
  // Shifts `offset` and sets the speed so a run of time k ends exactly on a row.
  void age_list_calc_spd(double distance, double time);
  // The text of row r.
  std::string row_text(int r) const;

  double offset = 0;
  double v = 0;  // px per frame
  bool held = false;
  bool drag = false;
  double press_x = 0, press_y = 0, prev_y = 0;
  int age = 0;  // the centre row
  bool first = true;
  int last_row = 121;  // T
  double half_w = 90, half_h = 90;
  plat::InstId window = plat::kNoInstance;

 private:
  void release_images();
  int title_img_ = -1;
  plat::InstId cancel_ = plat::kNoInstance, ok_ = plat::kNoInstance;
};

class age_input_btn : public mtObj {
  OBJECT(age_input_btn, mtObj)

 public:
  void on_create() override;
  void on_destroy() override;
  void on_room_end() override;
  void on_timer(int n) override;
  void on_draw() override;
  void on_touch_press() override;
  void on_global_release() override;

  int kind = 0;    // 0 Cancel, 1 OK
  int label = -1;  // owned
  bool held = false;
  plat::InstId wheel = plat::kNoInstance;
};
