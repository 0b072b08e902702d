/*
 * Runs the arrival of a task's objects and their answer to taps. Objects form a chain: each of the
 * first two creates its successor from a timer, and the third lifts the tap block for all. Custom
 * event 15 then speaks the object's name and, the first time, starts the fade that `on_step`
 * carries on. The image set's name is the key that ties picture, voice clip and jeans test
 * together.
 */
#include "colour_games/g1/g1_item.h"

#include <algorithm>

#include "colour_games/g1/g1_brush.h"
#include "colour_games/g1/g1_contour_parrent.h"
#include "colour_games/g1/g1_game.h"
#include "colour_games/g1/get_sound_of_sprite_g1.h"
#include "platform/runtime/engine.h"
#include "shell/colours/cols.h"
#include "shell/globals.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/sound/snd.h"

namespace {
constexpr int kAppearSounds = 5;
constexpr int kRowBlue = 3;
}  // namespace

// --- g1_item ---

void g1_item::on_create() {
  plat::Engine& e = plat::eng();
  // The virtual call gives each child its own set. The row is taken once here, so a later change
  // of `g1` does not alter an object already standing.
  image_set = default_set();
  sprite_index = e.gfx().find_image(image_set);
  image_speed = 0;
  image_index = g1_row();
  image_alpha = 0;
  brushed = false;
  block_after_restart = true;
  g1_globals().soundPrev = sound_named("snd_click");
  snd("gc_item_appears_" + std::to_string(e.rng().irandom_range(1, kAppearSounds)));
  button_parent::on_create();
}

void g1_item::on_step() {
  button_parent::on_step();
  // From 0 the fade takes 53 steps: 52 reach 0.988, and `min` cuts the next from 1.007 to 1.
  if (brushed && image_alpha < 1) image_alpha = std::min(1.0, image_alpha + kFadeIn);
}

void g1_item::on_touch_press() {
  if (block_after_restart) return;
  button_parent::on_touch_press();
}

void g1_item::on_user_event(int n) {
  if (n != 15) return;
  plat::Engine& e = plat::eng();
  // This stands before the `brushed` test, so repeated taps speak the name again without a second
  // brush.
  g1_globals().soundPrev = snd(get_sound_of_sprite_g1(image_set, static_cast<int>(image_index)), false, false, true);
  if (brushed) return;
  brushed = true;
  e.create<g1_brush>(x, y, g1::kBrushDepth);
}

// --- g1_item1 ---

void g1_item1::on_create() {
  g1_item::on_create();
  // Both timers count from creation, so object 2 comes 36 frames after the name starts, whether or
  // not the clip has ended.
  alarm[0] = g1::kNameDelay;
  alarm[1] = g1::kNextDelay;
}

void g1_item1::on_timer(int n) {
  plat::Engine& e = plat::eng();
  if (n == 0) {
    const auto row = cols.row(static_cast<int>(image_index));
    if (row) shell_globals().sn5 = snd(std::string(row->clip), false, false, true);
  } else if (n == 1) {
    // Created first, the outline lies under its object at the same depth.
    e.create<g1_contour2>(g1::kSecondX, y, depth);
    e.create<g1_item2>(g1::kSecondX, y, depth);
  }
}

// --- g1_item2 ---

void g1_item2::on_create() {
  g1_item::on_create();
  // This must follow the base creation, which sets the default set. The name changes along with
  // the image because the voice lookup and `jeans` compare names.
  if (static_cast<int>(image_index) == kRowBlue && current_language() == "it") {
    image_set = "spr_jeans";
    sprite_index = plat::eng().gfx().find_image(image_set);
  }
  alarm[1] = g1::kNextDelay;
}

bool g1_item2::jeans() const { return image_set == "spr_jeans"; }

void g1_item2::on_timer(int n) {
  if (n != 1) return;
  plat::Engine& e = plat::eng();
  // Object 3 lands at 512 + 329 = 841.
  e.create<g1_contour3>(x + g1::kStepX, y, depth);
  e.create<g1_item3>(x + g1::kStepX, y, depth);
}

// --- g1_item3 ---

void g1_item3::on_create() {
  g1_item::on_create();
  plat::Engine& e = plat::eng();
  // The base creation has just blocked this object too, so the block is lifted only after it.
  e.with<g1_item>([](g1_item& i) { i.block_after_restart = false; });
  hint_globals().help = false;
  if (controller_hand_help* c = e.first<controller_hand_help>()) c->alarm[0] = g1::kHintDelay;
}
