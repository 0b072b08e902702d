/*
 * Sets up one task and deals its three cards. The level, the right position and the shuffled wrong
 * colours are all fixed before the first card, since `card_set` reads them for each card. Timer 0
 * then deals the rest, with `cards_made_` telling which comes next and when to stop.
 */
#include "colour_games/g2/g2_controller.h"

#include "colour_games/g2/g2_col_example.h"
#include "colour_games/g2/g2_game.h"
#include "colour_games/g2/g2_item.h"
#include "platform/runtime/engine.h"

void g2_controller::on_create() {
  plat::Engine& e = plat::eng();
  e.randomize();
  G2Globals& g = g2_globals();
  g.g2_current_level = load_g2_level();
  check_after_change_lng();
  create_speed = g2::kCreateSpeed;
  right_position = 1 + static_cast<int>(e.rng().irandom(2));
  // These flags are global and outlast the controller, so the last task's answer has to be cleared
  // here.
  g.block_after_restart_g2 = true;
  g.current_answer = false;
  e.create_layer<g2_col_example>(g2::kSampleX, g2::kSampleY, "Instances");

  const int level = static_cast<int>(g.g2_current_level);
  col_list.clear();
  // Level 5 leaves ten wrong colours and level 11 leaves all eleven, so the indices 1 to 3 used by
  // `card_set` exist.
  for (int r = 0; r < g2::kWrongColours; ++r) {
    if (r != level) col_list.push_back(r);
  }
  e.rng().shuffle(col_list);
  create_card(1);
  alarm[0] = create_speed;
}

void g2_controller::on_timer(int n) {
  if (n != 0) return;
  create_card(cards_made_ + 1);
  // `create_card` has already updated the count, so the timer stops after card 3; the cards come
  // at frames 0, 30 and 60.
  if (cards_made_ < 3) alarm[0] = create_speed;
}

std::string g2_controller::card_set(int numb) const {
  if (numb == right_position) return choose_right_color_g2(static_cast<int>(g2_globals().g2_current_level));
  // The position itself is the index, so two wrong cards cannot share a colour; entry 0 stays
  // unused.
  return choose_right_color_g2(col_list[static_cast<size_t>(numb)]);
}

void g2_controller::create_card(int numb) {
  plat::Engine& e = plat::eng();
  const double x = g2::kCardX[numb - 1];
  const double depth = e.layer_depth("Color_instance");
  const std::string set = card_set(numb);
  // The card's creation looks up its image by `image_set`, so the fields are filled through this
  // initializer.
  auto init = [&set](g2_item& c) {
    c.image_set = set;
    c.image_index = choose_img_ind_g2(set);
  };
  if (numb == 1) e.create<g2_item_1>(x, g2::kCardY, depth, init);
  if (numb == 2) e.create<g2_item_2>(x, g2::kCardY, depth, init);
  if (numb == 3) e.create<g2_item_3>(x, g2::kCardY, depth, init);
  cards_made_ = numb;
}
