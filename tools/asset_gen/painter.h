#pragma once
// Draws a stand-in image strip: the frames side by side, each one its shape in its colour,
// with the label written across it.
#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>

#include "tools/asset_gen/manifest.h"

typedef struct _TTF_Font TTF_Font;

namespace asset_gen {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

class Painter {
 public:
  // Labels use the TrueType font at `font`; with an empty or unreadable path they are left out.
  explicit Painter(const std::filesystem::path& font);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  bool has_font() const { return ttf_ready_ && !font_path_.empty(); }

  // An RGBA strip of width × frames by height pixels; null when SDL cannot make it.
  Surface paint(const ImageSpec& spec);

 private:
  void draw_label(SDL_Surface* strip, int frame_x, const ImageSpec& spec, int frame);
  TTF_Font* font(int pt);

  std::filesystem::path font_path_;
  bool ttf_ready_ = false;
  std::map<int, TTF_Font*> fonts_;  // by point size
};

// Writes the surface as PNG through a temporary file, so that a reader never sees half a file.
bool save_png(SDL_Surface* surface, const std::filesystem::path& path);

}  // namespace asset_gen
