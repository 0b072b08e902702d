#include "tools/asset_gen/painter.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace asset_gen {

namespace {

bool in_round_rect(double x, double y, double x0, double y0, double x1, double y1, double r) {
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  double cx = std::clamp(x, x0 + r, x1 - r);
  double cy = std::clamp(y, y0 + r, y1 - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Whether the point (x, y) of a w × h frame lies inside the shape.
bool inside(Shape shape, double x, double y, double w, double h) {
  double small = std::min(w, h);
  switch (shape) {
    case Shape::rect:
      return true;
    case Shape::round_rect:
      return in_round_rect(x, y, 0, 0, w, h, small * 0.2);
    case Shape::circle: {
      double dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
      return dx * dx + dy * dy <= 1;
    }
    case Shape::frame: {
      double r = small * 0.2, t = std::max(2.0, small * 0.08);
      return in_round_rect(x, y, 0, 0, w, h, r) && !in_round_rect(x, y, t, t, w - t, h - t, std::max(0.0, r - t));
    }
    case Shape::arrow: {
      // Pointing left: a head from the tip to the middle, and a shaft to the right.
      double tip = 0.06 * w, base = 0.5 * w, dy = std::abs(y - h / 2);
      bool head = x >= tip && x <= base && dy <= (x - tip) / (base - tip) * 0.4 * h;
      bool shaft = x >= 0.45 * w && x <= 0.94 * w && dy <= 0.14 * h;
      return head || shaft;
    }
  }
  return false;
}

// Fills one frame; each pixel's alpha is the share of its four sample points inside.
void fill_frame(SDL_Surface* s, int frame_x, int w, int h, Shape shape, Rgba c) {
  auto* row0 = static_cast<std::uint8_t*>(s->pixels);
  for (int py = 0; py < h; ++py) {
    auto* px = reinterpret_cast<std::uint32_t*>(row0 + py * s->pitch) + frame_x;
    for (int pxi = 0; pxi < w; ++pxi) {
      int hits = 0;
      for (double oy : {0.25, 0.75})
        for (double ox : {0.25, 0.75}) hits += inside(shape, pxi + ox, py + oy, w, h);
      std::uint8_t a = static_cast<std::uint8_t>(c.a * hits / 4);
      px[pxi] = a ? SDL_MapRGBA(s->format, c.r, c.g, c.b, a) : 0;
    }
  }
}

}  // namespace

Painter::Painter(const std::filesystem::path& font) : font_path_(font) {
  ttf_ready_ = TTF_Init() == 0;
  std::error_code ec;
  if (!font_path_.empty() && !std::filesystem::is_regular_file(font_path_, ec)) font_path_.clear();
}

Painter::~Painter() {
  for (auto& [pt, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttf_ready_) TTF_Quit();
}

TTF_Font* Painter::font(int pt) {
  auto it = fonts_.find(pt);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(font_path_.c_str(), pt);
  fonts_[pt] = f;
  return f;
}

void Painter::draw_label(SDL_Surface* strip, int frame_x, const ImageSpec& spec, int frame) {
  std::string text = spec.label;
  if (!spec.frame_labels.empty()) {
    text = spec.frame_labels[frame];
  } else if (!text.empty() && spec.frames > 1) {
    text += " " + std::to_string(frame);
  }
  if (text.empty() || !has_font()) return;

  const Rgba fill = spec.colours[frame];
  SDL_Color ink{fill.r, fill.g, fill.b, 255};
  if (spec.shapes[frame] != Shape::frame) {
    // Dark text on light fills, light text on dark ones.
    bool light = 0.299 * fill.r + 0.587 * fill.g + 0.114 * fill.b > 150;
    ink = light ? SDL_Color{0, 0, 0, 255} : SDL_Color{255, 255, 255, 255};
  }

  int pt = std::min(spec.height / 4, 48);
  for (; pt >= 8; pt = pt * 9 / 10) {
    TTF_Font* f = font(pt);
    int tw = 0, th = 0;
    if (!f || TTF_SizeUTF8(f, text.c_str(), &tw, &th) != 0) return;
    if (tw <= spec.width * 9 / 10) break;
  }
  if (pt < 8) return;

  Surface rendered(TTF_RenderUTF8_Blended(font(pt), text.c_str(), ink));
  if (!rendered) return;
  SDL_Rect clip{frame_x, 0, spec.width, spec.height};
  SDL_Rect at{frame_x + (spec.width - rendered->w) / 2, (spec.height - rendered->h) / 2, rendered->w, rendered->h};
  SDL_SetClipRect(strip, &clip);
  SDL_SetSurfaceBlendMode(rendered.get(), SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(rendered.get(), nullptr, strip, &at);
  SDL_SetClipRect(strip, nullptr);
}

Surface Painter::paint(const ImageSpec& spec) {
  Surface strip(SDL_CreateRGBSurfaceWithFormat(0, spec.width * spec.frames, spec.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!strip) return nullptr;
  SDL_LockSurface(strip.get());
  for (int f = 0; f < spec.frames; ++f)
    fill_frame(strip.get(), f * spec.width, spec.width, spec.height, spec.shapes[f], spec.colours[f]);
  SDL_UnlockSurface(strip.get());
  for (int f = 0; f < spec.frames; ++f) draw_label(strip.get(), f * spec.width, spec, f);
  return strip;
}

bool save_png(SDL_Surface* surface, const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path tmp = path;
  tmp += ".part";
  if (IMG_SavePNG(surface, tmp.c_str()) != 0) return false;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

}  // namespace asset_gen
