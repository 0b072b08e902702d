/*
 * Plays a pretend connection attempt. Creation draws a random starting fill and a random end
 * point, then each draw may push the fill on until it reaches that point, where the bar removes
 * itself and raises the notice unless the parental gate is up.
 */
#include "shell/dialogs/fake_progress_bar.h"

#include "platform/runtime/engine.h"
#include "shell/dialogs/dialog_hooks.h"
#include "shell/dialogs/no_internet.h"

void fake_progress_bar::on_create() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  sprite_index = g.find_image("spr_fake_progress_bar");
  image_speed = 0;
  image_index = 1;
  if (const plat::RoomDef* room = e.room()) {
    const int w = sprite_index != -1 ? g.image_width(sprite_index) : 0;
    const int h = sprite_index != -1 ? g.image_height(sprite_index) : 0;
    x = room->width / 2.0 - w / 2.0;
    y = room->height / 2.0 - h / 2.0;
  }
  prg = e.rng().random_range(0.1, 0.2);
  target_prg = e.rng().random_range(0.25, 0.65);
}

void fake_progress_bar::on_draw() {
  plat::Engine& e = plat::eng();
  // The fill moves only on draws whose roll is 0, so it creeps forward unevenly and at the pace of
  // drawing.
  if (e.rng().irandom(3) == 0) prg += e.rng().random_range(0.0015, 0.025);
  if (prg >= target_prg) {
    if (!hook_parental_gate_up()) {
      const plat::RoomDef* room = e.room();
      e.create<no_internet>(room ? room->width / 2.0 : x, room ? room->height / 2.0 : y, -1000);
    }
    e.destroy(this);
    return;
  }
  if (sprite_index == -1) return;
  plat::Graphics& g = e.gfx();
  g.draw_image(sprite_index, 1, x, y);
  // Frame 0 is cut to the share `prg` and laid over frame 1: at 0.4 a 300-pixel image shows its
  // left 120 pixels.
  g.draw_image_part(sprite_index, 0, 0, 0, g.image_width(sprite_index) * prg, g.image_height(sprite_index), x, y);
}
