/*
 * Keeps a menu button on its base line, watches its pack while it is greyed, and turns a release
 * into a game launch. The release comes as custom event 15, which packs the button's state into a
 * `MenuGameTap` for `menu_game_action`. The end of its image gives the attention turn back to the
 * controller.
 */
#include "front_end/menu_new/menu_button_new.h"

#include <optional>

#include "front_end/menu_new/main_menu_controller_new.h"
#include "front_end/menu_old/menu_game_action.h"
#include "front_end/menu_old/menu_pack_hooks.h"
#include "platform/runtime/engine.h"
#include "shell/dialogs/dialog_hooks.h"

void menu_button_new::on_create() {
  button_parent::on_create();
  my_room.clear();
  active = true;
  res = "none";
  pack_index = -1;
  loading_rotation = 0;
}

void menu_button_new::on_step() {
  button_parent::on_step();
  y = base_line - base_offset * image_yscale;
  if (active) return;
  loading_rotation += kSpinStep;
  std::optional<MenuPack> pack = menu_pack_hooks().pack_for_room(my_room);
  // A room with no pack needs no download. Once active, the early return above ends the polling.
  active = !pack || pack->ready;
  if (active) menu_pack_hooks().remove_progress_bars(res);
}

void menu_button_new::on_touch_press() {
  if (my_room.empty() || menu_input_blocked()) return;
  button_parent::on_touch_press();
}

void menu_button_new::on_animation_end() {
  image_index = 1;
  // A running image would loop and raise this event again, pushing the controller's timer back
  // each time.
  image_speed = 0;
  if (main_menu_controller_new* c = plat::eng().first<main_menu_controller_new>()) {
    c->alarm[0] = main_menu_controller_new::kTurn;
  }
}

void menu_button_new::on_user_event(int n) {
  if (n != 15) return;
  MenuGameTap tap;
  tap.active = active;
  tap.res = res;
  tap.room = my_room;
  tap.paint = my_room == "room_g5";
  menu_game_action(tap);
}

void menu_button_new::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  const int grey = active ? -1 : g.find_shader("shd_desaturateL");
  if (grey > 0) g.set_shader(grey);
  draw_self();
  // Reset before the spinner and the sign, which keep their colours.
  if (grey > 0) g.reset_shader();
  if (!active && menu_pack_hooks().internet_state()) {
    const int spinner = g.find_image("spr_logo_loading");
    if (spinner != -1) g.draw_image(spinner, 0, x, y, 1, 1, loading_rotation);
  }
  if (house) {
    const int sign = g.find_image("spr_menu_pombly_house_coming_soon");
    if (sign != -1) g.draw_image(sign, 0, x + kHouseSignX, y, 1, 1, 0);
  }
}

menu_button_new* first_game_button() {
  menu_button_new* found = nullptr;
  plat::eng().with<menu_button_new>([&found](menu_button_new& b) {
    if (!found && b.my_room == "room_g1") found = &b;
  });
  return found;
}
