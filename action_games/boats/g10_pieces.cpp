/*
 * Gives the pieces of the boats game their images when they are created, and draws the coloured
 * ones in two layers, a tinted frame 0 under a white frame 1. Images are looked up by name, and -1
 * stands for one that was not found, so masks and drawing test for it first. The probe has no
 * image of its own to show: it draws the boat from what g10_control holds at that moment.
 */
#include "action_games/boats/g10_pieces.h"

#include "action_games/boats/g10_control.h"
#include "action_games/shared_palette.h"
#include "platform/runtime/engine.h"

namespace {

int image(const char* name) { return plat::eng().gfx().find_image(name); }

}  // namespace

void g10_back::on_create() {
  sprite_index = image("spr_g10_back");
  image_xscale = image_yscale = 5;
  image_speed = 0;
}

void g10_sea::on_create() { sprite_index = image("spr_g10_sea"); }

void g10_stone::on_create() {
  sprite_index = image("spr_g10_stone");
  // The route hugs the rock's own outline.
  if (sprite_index != -1) plat::eng().gfx().set_image_mask(sprite_index, plat::MaskBounds::Auto, {}, true);
  image_speed = 0;
}

void earth_1::on_create() {
  sprite_index = image("spr_g10_earth_1");
  image_speed = 0;
}

void earth_2::on_create() {
  sprite_index = image("spr_g10_earth_2");
  image_speed = 0;
}

void draw_two_frames(const plat::Instance& i, int colour_value, double alpha) {
  if (i.sprite_index == -1) return;
  plat::Graphics& g = plat::eng().gfx();
  g.draw_image(i.sprite_index, 0, i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle, colour_value, alpha);
  // An image with a single frame gets the tinted layer only.
  if (g.image_frames(i.sprite_index) > 1)
    g.draw_image(i.sprite_index, 1, i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle, plat::kWhite, alpha);
}

void g10_br::on_create() {
  sprite_index = image("spr_g10_br");
  image_speed = 0;
}

void g10_br::on_draw() { draw_two_frames(*this, getColor(color), image_alpha); }

void g10_cboat::on_create() {
  // The probe's shape: a circle about the boat's size, never drawn itself.
  sprite_index = -1;
  // Collisions use this mask although sprite_index is -1.
  mask_index = image("spr_g10_cboat");
  if (mask_index != -1) plat::eng().gfx().set_image_mask(mask_index, plat::MaskBounds::Auto, {}, true);
}

void g10_cboat::on_draw() {
  const g10_control* c = plat::eng().first<g10_control>();
  const int boat = image("spr_g10_boat");
  if (!c || !c->md || boat == -1) return;
  plat::Graphics& g = plat::eng().gfx();
  // The image turns by paAng - 90, so a paAng of 90 draws it unrotated.
  g.draw_image(boat, 0, x, y, 1, 1, c->paAng - 90, getColor(color), 0.9);
  if (g.image_frames(boat) > 1) g.draw_image(boat, 1, x, y, 1, 1, c->paAng - 90, plat::kWhite, 0.65);
}
