#pragma once
// The laundry's controller: builds each task (custom event 1): the machine, the bear
// and five garments, two of them in the target colour.
#include <vector>

#include "platform/runtime/instance.h"

class control_g8 : public plat::Instance {
  OBJECT(control_g8, plat::Instance)

 public:
  static constexpr int kColours = 12;
  static constexpr int kPictures = 15;
  static constexpr int kSlots = 5;
  static constexpr size_t kRecentKept = 10;  // more recent targets than this clears the list

  void on_create() override;
  void on_user_event(int n) override;
  void on_room_end() override;

  int target = 0;              // colour value of the task
  std::vector<int> old_color;  // targets drawn since the list was last cleared
};

// The room's intro voice has played: the bear and the machine come in.
void activ();

// Where garment slot i stands, with ads on or off.
struct SlotPos {
  double x, y;
};
SlotPos g8_slot(int i);
