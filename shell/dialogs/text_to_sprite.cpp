/*
 * Renders a string to an image file, loads it and centres its origin, using the name and language
 * the text tables left in the shared globals. Callers release the result through
 * delete_text_image.
 */
#include "shell/dialogs/text_to_sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/engine.h"
#include "platform/text/text_renderer.h"
#include "shell/debug.h"
#include "shell/globals.h"

TextRenderGlobals& text_render_globals() { return plat::eng().global<TextRenderGlobals>(); }

std::string hash_to_line_breaks(std::string text) {
  std::replace(text.begin(), text.end(), '#', '\n');
  return text;
}

int text_to_sprite(const std::string&) { return -1; }

int text_to_sprite(const std::string& text, double size, int style, double max_width) {
  const TextRenderGlobals& tg = text_render_globals();
  const std::string lang = tg.cur_render_lang.empty() ? shell_globals().current_mod : tg.cur_render_lang;
  // Size and wrap width are rounded to whole pixels, and a negative width becomes 0, meaning no
  // wrap.
  plat::TextRenderer r(text, static_cast<int>(std::lround(size)), style,
                       static_cast<int>(std::lround(std::max(0.0, max_width))), lang);
  r.set_name(tg.cur_render);
  const int w = r.width(), h = r.height();
  const std::string path = r.make();
  plat::Graphics& g = plat::eng().gfx();
  const int img = path.empty() ? g.gear() : g.load_image(path, 1, false, true, 0, 0);
  // An empty path and a failed load both end here, before the origin is changed, so the shared
  // placeholder keeps its own.
  if (img == g.gear()) {
    sd("sprite load error: " + path);
    return img;
  }
  g.set_image_origin(img, w / 2.0, h / 2.0);
  return img;
}

void delete_text_image(int& image) {
  if (image != -1 && image != plat::eng().gfx().gear()) plat::eng().gfx().delete_image(image);
  // Resetting the handle lets owners call this from both room end and destroy.
  image = -1;
}
