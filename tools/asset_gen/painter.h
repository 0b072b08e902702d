#pragma once
// Draws a stand-in image strip: the frames side by side, each one its shape or painted scene
// in its colour with its emoji pictures over it; a label only on frames with neither.
#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "tools/asset_gen/canvas.h"
#include "tools/asset_gen/manifest.h"

typedef struct _TTF_Font TTF_Font;

namespace asset_gen {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct PainterFonts {
  std::filesystem::path label;  // TrueType font of labels; empty or unreadable: no labels
  std::filesystem::path emoji;  // colour emoji font of pictures; without it pictures fall back to shapes
  bool all_labels = false;      // debugging: every entry's name on every frame
};

class Painter {
 public:
  explicit Painter(const PainterFonts& fonts);
  explicit Painter(const std::filesystem::path& label_font) : Painter(PainterFonts{label_font, {}, false}) {}
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  bool has_font() const { return ttf_ready_ && !fonts_.label.empty(); }
  bool has_emoji() const { return emoji_ != nullptr; }
  const PainterFonts& fonts() const { return fonts_; }

  // An RGBA strip of width × frames by height pixels; null when SDL cannot make it.
  // Throws ManifestError, naming the entry, for a glyph the emoji font does not have.
  Surface paint(const ImageSpec& spec);

  // A frame with nothing but the entry's drawing (no label), for atlases and tests.
  Canvas paint_frame(const ImageSpec& spec, int frame);

  // Writes `text` centred in the box of the strip, in `ink`, as large as fits up to `pt`.
  void write(SDL_Surface* strip, SDL_Rect box, const std::string& text, SDL_Color ink, int pt);

 private:
  void draw_label(SDL_Surface* strip, int frame_x, const ImageSpec& spec, int frame);
  void draw_layer(Canvas& frame, const ImageSpec& spec, const PictureLayer& layer, int f);
  const Canvas& glyph(const std::string& entry, const std::string& glyphs);
  TTF_Font* font(int pt);

  PainterFonts fonts_;
  bool ttf_ready_ = false;
  TTF_Font* emoji_ = nullptr;
  std::map<int, TTF_Font*> label_fonts_;  // by point size
  std::map<std::string, Canvas> glyphs_;  // cropped to their pixels
};

// Copies the canvas into the strip at (x, 0).
void put_canvas(SDL_Surface* strip, int x, const Canvas& c);

// Writes the surface as PNG through a temporary file, so that a reader never sees half a file.
bool save_png(SDL_Surface* surface, const std::filesystem::path& path);

}  // namespace asset_gen
