/*
 * Turns text into code points and draws glyphs on demand into one shared texture page. The first
 * request for a glyph measures, renders and uploads it; later ones come from the cache. Glyphs
 * fill the page in rows from a pen position, so the pen, the cache and the texture must be reset
 * together. Drawing and release need a current GL context.
 */
#include "platform/gfx/font.h"

#include <SDL2/SDL_ttf.h>

#include <vector>

namespace plat {

std::u32string utf8_decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int n;
    char32_t cp;
    if (c < 0x80) {
      n = 0, cp = c;
    } else if ((c >> 5) == 6) {
      // The lead byte gives the number of bytes that follow and the top bits. 0xC3 0xA9 starts
      // with 3, then adds six bits to make 233, the letter e with an acute accent.
      n = 1, cp = c & 0x1F;
    } else if ((c >> 4) == 14) {
      n = 2, cp = c & 0x0F;
    } else if ((c >> 3) == 30) {
      n = 3, cp = c & 0x07;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool bad = false;
    for (int k = 1; k <= n; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 2) {
        bad = true;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (bad) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so a good character right after a broken sequence is still
      // read.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n + 1;
  }
  return out;
}

Font::~Font() {
  if (font_) TTF_CloseFont(font_);
}

void Font::release() {
  if (tex_) glDeleteTextures(1, &tex_);
  tex_ = 0;
  // Cached glyphs point into the deleted texture, so they go with it. The font stays open and
  // glyph() can build the page anew.
  glyphs_.clear();
  pen_x_ = pen_y_ = row_h_ = 0;
}

bool Font::open(const std::vector<std::string>& paths, int px) {
  if (!TTF_WasInit() && TTF_Init() != 0) return false;
  // The paths are tried in order and the first that opens is used.
  for (const std::string& p : paths) {
    font_ = TTF_OpenFont(p.c_str(), px);
    if (font_) break;
  }
  if (!font_) return false;
  line_h_ = TTF_FontLineSkip(font_);
  return true;
}

int Font::kerning(char32_t a, char32_t b) const {
  return font_ ? TTF_GetFontKerningSizeGlyphs32(font_, a, b) : 0;
}

const Font::Glyph& Font::glyph(char32_t c) {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return it->second;
  // The entry is stored before anything can fail, so a glyph that cannot be drawn is not tried
  // again until release().
  Glyph& g = glyphs_[c];
  if (!font_) return g;
  int minx, maxx, miny, maxy, adv;
  if (TTF_GlyphMetrics32(font_, c, &minx, &maxx, &miny, &maxy, &adv) != 0) return g;
  g.advance = adv;
  // Blanks need only their advance and take no room on the page.
  if (c == ' ' || c == '\t') {
    g.ok = true;
    return g;
  }
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, c, white);
  if (!s) return g;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return g;
  if (!tex_) {
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    // The page starts transparent, so the one-pixel gaps between glyphs keep linear filtering from
    // picking up a neighbour.
    std::vector<unsigned char> zero(static_cast<size_t>(kPage) * kPage * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPage, kPage, 0, GL_RGBA, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  const int w = rgba->w, h = rgba->h;
  if (pen_x_ + w + 1 > kPage) {
    pen_x_ = 0;
    // The next row starts below the tallest glyph of this one.
    pen_y_ += row_h_ + 1;
    row_h_ = 0;
  }
  if (w + 1 > kPage || pen_y_ + h + 1 > kPage) {
    SDL_FreeSurface(rgba);
    return g;  // the glyph page is full: such glyphs are not drawn
  }
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    // Surface rows may be padded, so each is found through the pitch and copied into a tight
    // buffer.
    const unsigned char* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = row[x * 4 + 3];
    }
  }
  SDL_FreeSurface(rgba);
  glBindTexture(GL_TEXTURE_2D, tex_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, pen_x_, pen_y_, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  g.ok = true;
  g.w = w;
  g.h = h;
  // Texture coordinates are fractions of the page, taken before the pen moves on.
  g.u0 = static_cast<float>(pen_x_) / kPage;
  g.v0 = static_cast<float>(pen_y_) / kPage;
  g.u1 = static_cast<float>(pen_x_ + w) / kPage;
  g.v1 = static_cast<float>(pen_y_ + h) / kPage;
  pen_x_ += w + 1;
  if (h > row_h_) row_h_ = h;
  return g;
}

}  // namespace plat
