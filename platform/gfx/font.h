#pragma once
// A font at one pixel size with its glyphs cached in a texture of their own.
// Glyphs are white with coverage in alpha, so the draw colour tints them.
#include <GLES3/gl3.h>

#include <map>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace plat {

class Font {
 public:
  struct Glyph {
    bool ok = false;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int w = 0, h = 0;  // the glyph's picture, pixels; its top is the line's top
    int advance = 0;
  };
  Font() = default;
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Opens the first readable face of `paths` at `px` pixels; false when none opens.
  bool open(const std::vector<std::string>& paths, int px);
  bool is_open() const { return font_ != nullptr; }
  const Glyph& glyph(char32_t c);
  // Extra advance between two glyphs (kerning), pixels.
  int kerning(char32_t a, char32_t b) const;
  int line_height() const { return line_h_; }
  GLuint texture() const { return tex_; }
  // Frees the GL texture (the context is going away).
  void release();

 private:
  TTF_Font* font_ = nullptr;
  GLuint tex_ = 0;
  int line_h_ = 0;
  int pen_x_ = 0, pen_y_ = 0, row_h_ = 0;
  std::map<char32_t, Glyph> glyphs_;
  static constexpr int kPage = 1024;
};

// Splits UTF-8 text into code points (bad bytes become U+FFFD).
std::u32string utf8_decode(const std::string& s);

}  // namespace plat
