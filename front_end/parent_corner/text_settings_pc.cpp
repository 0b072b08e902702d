/*
 * Renders the caption into an image once, at creation, and draws that image with the style's tint
 * from then on.
 */
#include "front_end/parent_corner/text_settings_pc.h"

#include "front_end/parent_corner/frame_pc.h"
#include "front_end/parent_corner/pc_style.h"
#include "front_end/texts/text_tables.h"
#include "platform/runtime/engine.h"
#include "shell/dialogs/text_to_sprite.h"

void text_settings_pc::on_create() {
  const std::string text = hash_to_line_breaks(render_pc_text("settings"));
  // Keeps 10 px of the frame's width free: a 600 px frame wraps the caption at 590.
  text_img = text_to_sprite(text, pc_style().pc_text_font_size, 6,
                            frame_pc_width() - 10);
}

void text_settings_pc::on_destroy() { delete_text_image(text_img); }

void text_settings_pc::on_room_end() { delete_text_image(text_img); }

void text_settings_pc::on_draw() {
  if (text_img == -1)
    return;
  // Uses the current x, so the caption follows when `pc_controller` shifts the frame group.
  plat::eng().gfx().draw_image(text_img, 0, x, y, image_xscale, image_yscale, 0,
                               pc_style().pc_color_blue, image_alpha);
}
