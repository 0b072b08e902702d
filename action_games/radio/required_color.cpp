/*
 * Paints a rounded patch of the asked colour, lays the frame image over it and adds a tinted glow
 * on top. The step handler alone moves the glow's alpha, as a triangle wave whose direction is
 * held in back; drawing just reads it.
 */
#include "action_games/radio/required_color.h"

#include "action_games/radio/radio.h"
#include "platform/runtime/engine.h"

namespace {
constexpr double kEps = 1e-5;
constexpr double kInset = 5;
}  // namespace

void required_color::on_create() {
  mtObj::on_create();
  if (const radio* r = plat::eng().first<radio>()) sprite_index = r->spr_required_color;
  image_speed = 0;
}

void required_color::on_step() {
  if (!back) {
    glow_alpha += kGlowStep;
    // Fifteen steps of 0.04 make 0.6, but the double sum can fall a hair short; without the
    // tolerance the glow could climb to 0.64.
    if (glow_alpha >= kGlowTop - kEps) back = true;
  } else {
    glow_alpha -= kGlowStep;
    if (glow_alpha <= kEps) back = false;
  }
}

void required_color::on_draw() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  if (sprite_index != -1) {
    const plat::ImageInfo* info = g.image_info(sprite_index);
    const double left = x - (info ? info->xorig : 0), top = y - (info ? info->yorig : 0);
    g.set_colour(color);
    g.set_alpha(1);
    g.draw_round_rect(left + kInset, top + kInset, left + g.image_width(sprite_index) - kInset,
                      top + g.image_height(sprite_index) - kInset, 12, 12, false);
    g.set_colour(plat::kWhite);
    draw_self();
  }
  if (const radio* r = e.first<radio>(); r && r->spr_glow != -1)
    g.draw_image(r->spr_glow, 0, x, y, 0.99, 0.99, 0, color, glow_alpha);
}
