/*
 * Shows one gallery thumbnail and tells a tap from a scroll. The thumbnail follows its row
 * vertically, and a press arms it; moving too far spoils the tap for good, and a release over it
 * opens the picture if the tap is still valid. Drawing goes from the white card through the
 * picture or outline to the frame, all under the fade shader when there is one.
 */
#include "colour_games/gallery/gal_color_item.h"

#include <cmath>

#include "colour_games/gallery/gallery_list_item.h"
#include "platform/files/files.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics.h"
#include "shell/boot/room_goto_f.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"

namespace {
constexpr float kFadeStart = 105, kFadeEnd = 135;  // the top band, room y
constexpr double kInset = 8;
constexpr double kOutlineLess = 16, kPaintedLess = 16.28;
}  // namespace

void gal_color_item::on_create() {
  mtObj::on_create();
  plat::Graphics& g = plat::eng().gfx();
  sprite_index = g.find_image("spr_gallery_frame");
  image_xscale = image_yscale = kScale;
  image_speed = 0;
  // Straight from its file, not through the run-time image cache: this
  // thumbnail owns it.
  const std::string path = plat::data_path("col" + std::to_string(numb) + ".png");
  if (plat::file_exists(path)) painted = g.load_image(path, 1, false, false, 0, 0);
}

void gal_color_item::release_image() {
  plat::Graphics& g = plat::eng().gfx();
  // The placeholder is shared and must not be deleted. With the handle back at -1 a second call
  // does nothing, and drawing falls back to the outline.
  if (painted != -1 && painted != g.gear()) g.delete_image(painted);
  painted = -1;
}

void gal_color_item::on_step() {
  // If the row is gone, the thumbnail keeps its last y.
  if (const plat::Instance* row = plat::eng().find(owner)) y = row->y + kRowToThumb;
  // Once false, `is_tap` stays so until the next press, even if the finger comes back. A move of
  // 12 across and 16 down is exactly 20 and still a tap; 13 and 16 is not.
  if (armed && is_tap && std::hypot(mt_mouse_x - press_x, mt_mouse_y - press_y) > kSlop) is_tap = false;
}

void gal_color_item::on_touch_press() {
  if (mt_mouse_y < kTopBand) return;
  armed = true;
  is_tap = true;
  press_x = mt_mouse_x;
  press_y = mt_mouse_y;
}

void gal_color_item::on_touch_release_over() {
  // This must run before on_global_release() of the same release, which clears `armed`.
  if (!armed || !is_tap) return;
  armed = false;
  plat::Engine& e = plat::eng();
  // Set before the room change, as this number is what tells which picture was chosen.
  shell_globals().col_numb = numb;
  e.user_event_all<analytics>(1);
  snd("snd_click");
  room_goto_f("room_g5");
}

void gal_color_item::on_global_release() { armed = false; }

void gal_color_item::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  const int shader = g.find_shader("shd_fade_top");
  // If the shader is missing or cannot be set, the card is drawn without the fade.
  if (shader != -1 && g.set_shader(shader)) {
    g.set_uniform(g.shader_uniform(shader, "top_start"), {kFadeStart});
    g.set_uniform(g.shader_uniform(shader, "top_end"), {kFadeEnd});
  }
  double left = x, top = y, w = 0, h = 0;
  if (const plat::ImageInfo* f = sprite_index != -1 ? g.image_info(sprite_index) : nullptr) {
    left = x - f->xorig * kScale;
    top = y - f->yorig * kScale;
    w = f->width * kScale;
    h = f->height * kScale;
  }
  g.set_colour(plat::kWhite);
  g.set_alpha(1);
  g.draw_rect(left + kInset, top + kInset, left + w - 2 * kInset, top + h - 2 * kInset, false);
  if (painted == -1) {
    const int outline = g.find_image("spr_contours");
    if (outline != -1) {
      g.draw_image_stretched(outline, numb, left + kInset, top + kInset, w - kOutlineLess, h - kOutlineLess);
    }
  } else if (painted != g.gear()) {
    g.draw_image_stretched(painted, 0, left + kInset, top + kInset, w - kPaintedLess, h - kPaintedLess);
  }
  // The frame comes last, so it lies over the edges of the picture.
  draw_self();
  if (shader != -1) g.reset_shader();
}
