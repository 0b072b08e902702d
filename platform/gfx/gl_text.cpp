// GlGraphics: fonts and text drawing.
#include "platform/gfx/gl_graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gfx/gl_internal.h"

namespace plat {

using namespace gl;

namespace {

// Starts with one empty line, so there is always at least one: "" gives one line and "a\n" gives
// two. Carriage returns are dropped, which makes "\r\n" a single break.
std::vector<std::u32string> split_lines(const std::u32string& s) {
  std::vector<std::u32string> out(1);
  for (char32_t c : s) {
    if (c == '\n') {
      out.emplace_back();
    } else if (c != '\r') {
      out.back().push_back(c);
    }
  }
  return out;
}

// Adds advances and pair kerning just as the pen in draw_text moves; the two must stay in step or
// centred and right-aligned text would shift.
double line_width(Font& f, const std::u32string& line) {
  double w = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    w += f.glyph(line[i]).advance;
    if (i > 0) w += f.kerning(line[i - 1], line[i]);
  }
  return w;
}

}  // namespace

Font* GlGraphics::font() {
  auto it = fonts_.find(font_name_);
  // A font that failed to open is kept in the map too, so the search and its message happen once
  // per name.
  if (it != fonts_.end()) return it->second->is_open() ? it->second.get() : nullptr;
  const std::string noto = "/usr/share/fonts/truetype/noto/", dejavu = "/usr/share/fonts/truetype/dejavu/";
  const bool bold = font_name_ != "font1";
  const int px = font_name_ == "font1" ? 20 : font_name_ == "font2" ? 34 : 60;
  // Candidate faces: the game's own file comes first in the list, then the system fonts, regular
  // for font1 and bold for the other names.
  std::vector<std::string> paths = {asset_dir_ + "/fonts/" + font_name_ + ".ttf",
                                    noto + (bold ? "NotoSans-Bold.ttf" : "NotoSans-Regular.ttf"),
                                    dejavu + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf")};
  auto f = std::make_unique<Font>();
  if (!f->open(paths, px)) std::fprintf(stderr, "colours: no face for the font %s\n", font_name_.c_str());
  Font* out = f->is_open() ? f.get() : nullptr;
  fonts_[font_name_] = std::move(f);
  return out;
}

// Accepts just the three names that font() has sizes for and keeps the current font otherwise. The
// face itself is opened later, when font() first needs it.
bool GlGraphics::set_font(const std::string& name) {
  if (name != "font1" && name != "font2" && name != "fnt_age") return false;
  font_name_ = name;
  return true;
}

double GlGraphics::text_width(const std::string& text) {
  Font* f = font();
  if (!f) return 0;
  double w = 0;
  for (const auto& l : split_lines(utf8_decode(text))) w = std::max(w, line_width(*f, l));
  return w;
}

double GlGraphics::text_height(const std::string& text) {
  Font* f = font();
  if (!f) return 0;
  // Empty text still counts as one line high.
  return static_cast<double>(split_lines(utf8_decode(text)).size()) * f->line_height();
}

void GlGraphics::draw_text(double x, double y, const std::string& text, double xscale, double yscale,
                           double angle) {
  Font* f = font();
  if (!alive_ || !f) return;
  const auto lines = split_lines(utf8_decode(text));
  const double lh = f->line_height(), total = lh * static_cast<double>(lines.size());
  // Offset of the first line from y. Three lines of height 20 give 0 for Top, -30 for Middle and
  // -60 for the remaining case.
  const double top = valign_ == VAlign::Top ? 0 : valign_ == VAlign::Middle ? -total / 2 : -total;
  // Glyph pictures first: making one may bind the font's texture.
  for (const auto& l : lines) {
    for (char32_t c : l) f->glyph(c);
  }
  use_texture(f->texture());
  Xform xf{x, y, std::cos(angle * kDeg), std::sin(angle * kDeg)};
  const std::uint32_t rgba = pack(colour_, alpha_);
  for (size_t n = 0; n < lines.size(); ++n) {
    const double w = line_width(*f, lines[n]);
    // Each line is aligned by its own width. Centring rounds to a whole unit, so a width of 25
    // starts the pen at -13.
    double pen = halign_ == HAlign::Left ? 0 : halign_ == HAlign::Centre ? -std::round(w / 2) : -w;
    const double ly = top + lh * static_cast<double>(n);
    for (size_t i = 0; i < lines[n].size(); ++i) {
      if (i > 0) pen += f->kerning(lines[n][i - 1], lines[n][i]);
      const Font::Glyph& g = f->glyph(lines[n][i]);
      // Glyphs without a picture push no quad, but the pen still advances past them.
      if (g.ok && g.w > 0) {
        float xs[4], ys[4];
        // Scaling is applied to the unrotated offsets before xf sees them, so it stretches along
        // the text's own axes whatever the angle.
        const double gx0 = pen * xscale, gx1 = (pen + g.w) * xscale, gy0 = ly * yscale, gy1 = (ly + g.h) * yscale;
        xf.apply(gx0, gy0, xs[0], ys[0]);
        xf.apply(gx1, gy0, xs[1], ys[1]);
        xf.apply(gx1, gy1, xs[2], ys[2]);
        xf.apply(gx0, gy1, xs[3], ys[3]);
        const float us[4] = {g.u0, g.u1, g.u1, g.u0}, vs[4] = {g.v0, g.v0, g.v1, g.v1};
        push_quad(xs, ys, us, vs, rgba);
      }
      pen += g.advance;
    }
  }
}

}  // namespace plat
