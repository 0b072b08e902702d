/*
 * Derives a game button's image, number and room from its object name, then asks whether the
 * room's pack is ready. While greyed it asks again every step. A release arrives as custom event
 * 15 and goes through `action` to `menu_game_action`. Drawing uses a cached still while the
 * skeleton idles and the live skeleton otherwise.
 */
#include "front_end/menu_old/btn_menu_item_parent_old.h"

#include <cctype>

#include "front_end/menu_old/menu_game_action.h"
#include "front_end/menu_old/menu_pack_hooks.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/dialogs/dialog_hooks.h"

namespace {
constexpr double kSpinStep = 5;  // degrees per frame
}  // namespace

// `free_still` resets the number to -1, so a destroy handler followed by this destructor frees the
// target once. The engine test covers an instance that outlives the engine.
btn_menu_item_parent_old::~btn_menu_item_parent_old() {
  // A room change drops the item without its destroy handler.
  if (plat::has_engine()) free_still();
}

void btn_menu_item_parent_old::on_create() {
  plat::Engine& e = plat::eng();
  skin.clear();
  image_xscale = image_yscale = kScale;
  image_speed = 2;
  sprite_index = e.gfx().find_image("spr_" + object_name());
  if (sprite_index == -1) sprite_index = e.gfx().gear();

  // For "btn_g12" the digits give "12" and the room "room_g12". If that room does not exist
  // `my_room` stays empty, no pack is asked for and the button stays active.
  my_numb.clear();
  for (char c : object_name()) {
    if (std::isdigit(static_cast<unsigned char>(c))) my_numb += c;
  }
  const std::string room = "room_g" + my_numb;
  my_room = !my_numb.empty() && e.find_room(room) ? room : "";

  active = true;
  res = "none";
  if (!my_room.empty()) {
    if (std::optional<MenuPack> pack = menu_pack_hooks().pack_for_room(my_room)) {
      active = pack->ready;
      res = pack->res;
    }
  }
  loading_rotation = 0;
  // Called last, so the base finds the scale and image already set.
  button_parent::on_create();
}

void btn_menu_item_parent_old::on_destroy() { free_still(); }

int btn_menu_item_parent_old::number() const { return my_numb.empty() ? 0 : std::stoi(my_numb); }

void btn_menu_item_parent_old::on_step() {
  button_parent::on_step();
  if (active) return;
  loading_rotation += kSpinStep;
  std::optional<MenuPack> pack = menu_pack_hooks().pack_for_room(my_room);
  // Having no pack counts as ready. The progress bars go once, in the step that turns the button
  // active, since later steps return early.
  active = !pack || pack->ready;
  if (active) menu_pack_hooks().remove_progress_bars(res);
}

void btn_menu_item_parent_old::on_touch_press() {
  if (menu_input_blocked()) return;
  button_parent::on_touch_press();
}

void btn_menu_item_parent_old::on_animation_end() { set_anim(*this, "idle"); }

void btn_menu_item_parent_old::on_user_event(int n) {
  if (n == 15) action();
}

void btn_menu_item_parent_old::action() {
  MenuGameTap tap;
  tap.active = active;
  tap.res = res;
  tap.room = my_room;
  tap.paint = number() == 5;
  // Passed as a callback because `menu_game_action` decides when the press animation starts. It
  // captures the button, so it is valid only while the button lives.
  tap.after_sound = [this] { set_anim(*this, "press"); };
  menu_game_action(tap);
}

// Renders the idle pose once into a target of its own. If the target cannot be made or set,
// `still_` ends at -1, `on_draw` falls back on the live skeleton, and the next idle frame tries
// again.
void btn_menu_item_parent_old::make_still() {
  plat::Graphics& g = plat::eng().gfx();
  plat::SkeletonLibrary& lib = plat::skeletons();
  free_still();
  still_ = g.create_target(kStillSize, kStillSize);
  if (still_ == -1 || !g.set_target(still_)) {
    still_ = -1;
    return;
  }
  g.clear(plat::kBlack, 0);
  plat::Placement at = lib.placement(g, *this);
  // The pose is drawn neutral, centred at 128, 128 with scale 1, white and opaque. `on_draw`
  // applies the button's scale, blend and alpha to the finished still, and they would count twice
  // if they were in it.
  at.x = at.y = kStillSize / 2.0;
  at.xscale = at.yscale = 1;
  at.angle = 0;
  at.colour = plat::kWhite;
  at.alpha = 1;
  lib.draw_frozen(g, *this, "idle", 1, at);
  g.reset_target();
}

void btn_menu_item_parent_old::free_still() {
  if (still_ == -1) return;
  plat::eng().gfx().free_target(still_);
  still_ = -1;
}

void btn_menu_item_parent_old::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  const bool skeleton = plat::skeletons().is_skeleton(sprite_index);
  const bool idle = skeleton && get_anim(*this) == "idle";
  if (idle && !g.target_exists(still_)) make_still();

  // The grey goes on while the still is drawn, after it was made, so the still itself keeps its
  // colours and serves on once the pack is ready.
  const int grey = active ? -1 : g.find_shader("shd_desaturateL");
  if (grey > 0) g.set_shader(grey);
  if (idle && g.target_exists(still_)) {
    // The target is placed by its top-left corner. At scale 0.8 that lies 128 * 0.8 = 102.4 left
    // of and above the button, which puts the still's centre on x, y.
    g.draw_target(still_, x - kStillSize / 2.0 * image_xscale, y - kStillSize / 2.0 * image_yscale, image_xscale,
                  image_yscale, image_blend, image_alpha);
  } else {
    draw_self();
  }
  if (grey > 0) g.reset_shader();

  if (!active && menu_pack_hooks().internet_state()) {
    const int spinner = g.find_image("spr_logo_loading");
    if (spinner != -1) g.draw_image(spinner, 0, x, y, 1, 1, loading_rotation);
  }
}
