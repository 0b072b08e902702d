#include "front_end/menu_old/btn_menu_item_parent_old.h"

#include <cctype>

#include "platform/runtime/engine.h"
#include "shell/boot/room_goto_f.h"
#include "shell/dialogs/dialog_hooks.h"
#include "shell/dialogs/exit_dialog.h"
#include "shell/dialogs/fake_progress_bar.h"
#include "shell/dialogs/no_internet.h"
#include "shell/sound/snd.h"

namespace {

bool exists_named(const char* name) {
  const plat::ObjectType* t = plat::TypeRegistry::get().find(name);
  return t && plat::eng().exists(*t);
}

bool input_blocked() {
  plat::Engine& e = plat::eng();
  return hook_parental_gate_up() || e.exists<no_internet>() || e.exists<exit_dialog>() ||
         e.exists<fake_progress_bar>() || exists_named("progress_bar");
}

}  // namespace

void btn_menu_item_parent_old::on_create() {
  plat::Engine& e = plat::eng();
  skin.clear();
  image_xscale = image_yscale = kScale;
  image_speed = 2;
  sprite_index = e.gfx().find_image("spr_" + object_name());
  if (sprite_index == -1) sprite_index = e.gfx().gear();
  my_numb.clear();
  for (char c : object_name()) {
    if (std::isdigit(static_cast<unsigned char>(c))) my_numb += c;
  }
  const std::string room = "room_g" + my_numb;
  my_room = !my_numb.empty() && e.find_room(room) ? room : "";
  active = true;
  button_parent::on_create();
}

void btn_menu_item_parent_old::on_touch_press() {
  if (input_blocked()) return;
  button_parent::on_touch_press();
}

void btn_menu_item_parent_old::on_animation_end() { set_anim(*this, "idle"); }

void btn_menu_item_parent_old::on_user_event(int n) {
  if (n == 15) action();
}

void btn_menu_item_parent_old::action() {
  if (hook_parental_gate_up()) return;
  snd("btn_" + std::to_string(plat::eng().rng().irandom_range(1, 5)));
  set_anim(*this, "press");
  if (!my_room.empty()) room_goto_f(my_room);
}
