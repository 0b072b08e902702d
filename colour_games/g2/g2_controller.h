#pragma once
// The right-picture task: its creation starts one task (the room restarts for the
// next). It reads the level, places the sample and the first card, and the two other
// cards come `create_speed` frames apart.
//
// Timer 0: the next card.
#include <string>
#include <vector>

#include "platform/runtime/instance.h"

class g2_controller : public plat::Instance {
  OBJECT(g2_controller, plat::Instance)

 public:
  void on_create() override;
  void on_timer(int n) override;
  void on_draw() override {}

  // The outline set of the card at position `numb` (1 to 3).
  std::string card_set(int numb) const;

  int create_speed = 0;       // frames between cards
  int right_position = 1;     // 1 to 3, where the right picture lies
  std::vector<int> col_list;  // table rows of the wrong cards' colours, shuffled

 private:
  void create_card(int numb);
  int cards_made_ = 0;
};
