/*
 * Builds the menu from a table and runs its attention cycle. Creation places the buttons and arms
 * timer 0, whose custom event picks a button and starts its image. The picked button's animation
 * end arms timer 0 again, so the cycle runs on a hand-over between controller and button.
 */
#include "front_end/menu_new/main_menu_controller_new.h"

#include <optional>

#include "front_end/menu_new/menu_button_new.h"
#include "front_end/menu_old/block_everything.h"
#include "front_end/menu_old/button_parent_controll.h"
#include "front_end/menu_old/menu_pack_hooks.h"
#include "shell/view/setup_view.h"

// A row's index matters beyond the turn order: `kHouseRow` points into this table, so a row added
// or removed above the house must move that constant too.
const std::array<MenuButtonRow, 16> menu_button_pos{{
    {"spr_menu1", 187, 199, "room_g1", 21},
    {"spr_menu2", 94, 330, "room_g2", 50},
    {"spr_menu3", 159, 495, "room_g3", 35},
    {"spr_menu4", 309, 435, "room_g4", 66},
    {"spr_menu5", 274, 352, "room_g6", 19},
    {"spr_menu6", 323, 141, "room_g5", 62},
    {"spr_menu7", 457, 259, "room_g11", 1},
    {"spr_menu8", 424, 339, "room_g8", 52},
    {"spr_menu9", 530, 448, "room_g7", 55},
    {"spr_menu10", 652, 332, "room_g9", 68},
    {"spr_menu11", 596, 186, "room_g10", 55},
    {"spr_menu12", 814, 200, "room_g12", 0},
    {"spr_menu13", 944, 190, "room_g13", 93},
    {"spr_menu14", 801, 285, "room_g14", 37},
    {"spr_menu_pombly_house", 818, 441, "", 65},
    {"spr_menu_coming_soon", 976, 475, "", 4},
}};

void main_menu_controller_new::on_create() {
  plat::Engine& e = plat::eng();
  if (!e.exists<button_parent_controll>()) {
    const ViewGlobals& v = view_globals();
    e.create<button_parent_controll>(v.view_x + kCornerButton, v.view_y + kCornerButton, kCornerDepth);
  }

  for (size_t i = 0; i < menu_button_pos.size(); ++i) {
    const MenuButtonRow& row = menu_button_pos[i];
    menu_button_new* b = e.create_layer<menu_button_new>(row.x, row.y, "Instances");
    b->sprite_index = e.gfx().find_image(row.image);
    b->image_index = 0;
    b->image_speed = 0;
    b->base_offset = row.base_offset;
    b->base_line = row.y + row.base_offset;
    b->my_room = row.room;
    b->house = static_cast<int>(i) == kHouseRow;
    // A row without a room keeps the `active` set at the button's own creation: it is not greyed,
    // and it still takes its turn in the attention cycle.
    if (b->my_room.empty()) continue;
    if (std::optional<MenuPack> pack = menu_pack_hooks().pack_for_room(b->my_room)) {
      b->pack_index = pack->index;
      b->active = pack->ready;
      b->res = pack->res;
    }
  }

  open_first_game_overlay();

  attention_position = static_cast<int>(e.rng().irandom_range(0, 2));
  // Taken after the loop, when the buttons exist; sixteen of them give 15.
  last_position = e.count<menu_button_new>() - 1;
  alarm[0] = kTurn;
}

void main_menu_controller_new::on_timer(int n) {
  if (n == 0) user_event(0);
}

void main_menu_controller_new::on_user_event(int n) {
  if (n == 0) next_attention();
}

void main_menu_controller_new::next_attention() {
  plat::Engine& e = plat::eng();
  // A greyed button costs no waiting: its turn passes straight on to the next. Without
  // any button that can play, the cycle rests.
  bool any = false;
  e.with<menu_button_new>([&any](menu_button_new& b) { any = any || b.active; });
  if (!any || last_position < 0) return;
  for (;;) {
    auto* b = static_cast<menu_button_new*>(e.nth(menu_button_new::static_type(), attention_position));
    // A position without an instance counts as a skipped turn, like a greyed button.
    const bool played = b && b->active;
    if (played) {
      b->image_index = 0;
      b->image_speed = 1;
    }
    // The position moves on even after a played turn, so the next one starts further along. The
    // varying step also lets the search end: a fixed step of 2 over sixteen buttons would visit
    // only every other one and could miss the sole active button.
    attention_position += static_cast<int>(e.rng().irandom_range(1, 3));
    // One subtraction is enough, as a step is at most 3: with `last_position` 15, position 14 plus
    // 3 is 17, which wraps to 1.
    if (attention_position > last_position) attention_position -= last_position + 1;
    if (played) return;
  }
}
