#pragma once
// Texts as images, through the platform's text renderer.
#include <string>

// Set by every text table before it returns its text.
struct TextRenderGlobals {
  std::string cur_render;       // the name the renderer files the next image under
  std::string cur_render_lang;  // the language of that text ("" : the language in force)
};
TextRenderGlobals& text_render_globals();

// A table text with every "#" turned into a line break.
std::string hash_to_line_breaks(std::string text);

// A new image of the text, `size` pixels high, with its origin at its centre, filed
// under `cur_render`. `style`: bits 0-1 the alignment (0 left, 1 right, 2 centre), 4
// bold, 8 outlined, 16 underlined; `max_width` the wrap width in pixels, 0 (or less)
// for none. The caller owns the image and deletes it (never spr_gear, which stands in
// when the rendered file cannot be loaded, with the line "sprite load error: <path>").
int text_to_sprite(const std::string& text, double size, int style = 0, double max_width = 0);
// With the text alone there is nothing to render: -1.
int text_to_sprite(const std::string& text);

// Deletes a text image unless it is none or the placeholder; sets it to -1.
void delete_text_image(int& image);
