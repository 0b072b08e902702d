/*
 * Turns an image entry into one horizontal strip of frames and saves it as a PNG. Each frame is
 * first painted on a float canvas with premultiplied alpha: the shape, then the emoji layers, then
 * region fills or grid outlines. The canvas is then converted to plain 8-bit pixels in the strip,
 * and text is drawn last, straight on the strip. Glyph pictures and label fonts are cached in the
 * painter, so frames and entries share them. Without an emoji font the layers are skipped, and
 * without a label font no text is drawn.
 */
#include "tools/asset_gen/painter.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "tools/asset_gen/scene.h"

namespace asset_gen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The colour emoji font's own bitmap size; other sizes are scaled copies of it.
constexpr int kEmojiPt = 109;
const Rgba kOutline{40, 34, 40, 255};

// Clamps the point to the rectangle shrunk by r and measures the distance to the clamped spot, so
// the radius matters just in the corners. With a 100 x 50 rectangle and r = 10, the point (2, 2)
// clamps to (10, 10); the squared distance 128 exceeds 100, so it is outside. Twice r must not
// exceed either side, since clamp needs its bounds in order.
bool in_round_rect(double x, double y, double x0, double y0, double x1, double y1, double r) {
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  double cx = std::clamp(x, x0 + r, x1 - r);
  double cy = std::clamp(y, y0 + r, y1 - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Whether the point (x, y) of a w × h frame lies inside the shape.
// `edge`: a frame's width in pixels, 0 for 8 % of the smaller side.
bool inside(Shape shape, double x, double y, double w, double h, double edge = 0) {
  double small = std::min(w, h);
  switch (shape) {
    case Shape::rect:
      return true;
    case Shape::round_rect:
      return in_round_rect(x, y, 0, 0, w, h, small * 0.2);
    case Shape::circle:
    case Shape::arrow_button:
    case Shape::wheel: {
      // Offsets are divided by the half sides, so a frame that is not square gets an ellipse that
      // touches all four sides.
      double dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
      return dx * dx + dy * dy <= 1;
    }
    case Shape::frame: {
      // The inner corner radius is the outer one less the thickness, which keeps the band even
      // round the corners. With no edge given, a 100 x 50 frame has t = 4, r = 10 and an inner
      // radius of 6; an edge of 4 gives r = 6 and an inner radius of 2.
      double t = edge > 0 ? edge : std::max(2.0, small * 0.08), r = edge > 0 ? edge * 1.5 : small * 0.2;
      return in_round_rect(x, y, 0, 0, w, h, r) && !in_round_rect(x, y, t, t, w - t, h - t, std::max(0.0, r - t));
    }
    case Shape::arrow: {
      // Pointing left: a head from the tip to the middle, and a shaft to the right.
      double tip = 0.06 * w, base = 0.5 * w, dy = std::abs(y - h / 2);
      // The head's half height grows linearly from 0 at the tip to 0.4 h at the base: in a 100 x
      // 100 frame, x = 28 is halfway from 6 to 50 and allows 20 px up or down. The shaft starts at
      // 0.45 w, inside the head, so no gap opens between them.
      bool head = x >= tip && x <= base && dy <= (x - tip) / (base - tip) * 0.4 * h;
      bool shaft = x >= 0.45 * w && x <= 0.94 * w && dy <= 0.14 * h;
      return head || shaft;
    }
    case Shape::half_ring: {
      // The upper half of a ring centred on the middle of the bottom edge, as thick as
      // `edge` (a quarter of its radius when none).
      const double r = std::min(w / 2, h), t = edge > 0 ? edge : r / 4;
      const double d = std::hypot(x - w / 2, y - h);
      return y <= h && d <= r && d >= r - t;
    }
    case Shape::ridges:
      // Bars across, one every 16 px, so a strip of a multiple of 16 repeats seamlessly.
      return std::fmod(y, 16.0) >= 4 && std::fmod(y, 16.0) < 12;
    case Shape::none:
    case Shape::scene:
    case Shape::stripes:
    case Shape::polygon:
    case Shape::grain:
      return false;
  }
  return false;
}

// Even-odd test: a ray to the right flips the answer at each side it crosses. The comparison of yi
// and yj with y comes first; it skips horizontal sides, so the division never has a zero divisor,
// and it counts a corner lying exactly at y consistently for both of its sides. An empty outline
// runs no step and contains nothing.
bool in_polygon(const std::vector<std::pair<double, double>>& poly, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const auto [xi, yi] = poly[i];
    const auto [xj, yj] = poly[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

bool in_polygons(const ImageSpec& spec, double x, double y) {
  for (const auto& poly : spec.polygons)
    if (in_polygon(poly, x, y)) return true;
  return false;
}

// The outlines filled flat (to be tinted), or for `grain` the wood over them: dark edges
// along the rim and soft wavy grain lines inside, clear elsewhere.
void fill_polygons(Canvas& c, const ImageSpec& spec, Rgba col, bool grain) {
  constexpr double kEdge = 3;
  for (int py = 0; py < c.h; ++py)
    for (int px = 0; px < c.w; ++px) {
      float acc = 0;
      for (double oy : {0.25, 0.75})
        for (double ox : {0.25, 0.75}) {
          const double x = px + ox, y = py + oy;
          if (!in_polygons(spec, x, y)) continue;
          if (!grain) {
            acc += 1;
            continue;
          }
          // A point is on the rim when a probe 3 px away, in steps of 45 degrees, falls outside
          // the union. Testing the union rather than one polygon keeps dark lines from appearing
          // where two polygons overlap.
          bool rim = false;
          for (double a = 0; a < 2 * kPi && !rim; a += kPi / 4)
            rim = !in_polygons(spec, x + kEdge * std::cos(a), y + kEdge * std::sin(a));
          const double wave = std::sin(y * 0.9 + 2.5 * std::sin(x * 0.05));
          // The weights are opacities per sample, averaged over four: two rim samples with the
          // other two outside give 1.7 / 4 = 0.425. Samples between grain lines add nothing, so
          // the colour underneath shows there.
          acc += rim ? 0.85f : wave > 0.82 ? 0.35f : 0.f;
        }
      if (acc > 0) c.over(px, py, col, acc / 4.f);
    }
}

// Fills the frame; each pixel's alpha is the share of its four sample points inside.
void fill_shape(Canvas& c, Shape shape, Rgba col, double edge = 0) {
  for (int py = 0; py < c.h; ++py)
    for (int px = 0; px < c.w; ++px) {
      int hits = 0;
      for (double oy : {0.25, 0.75})
        for (double ox : {0.25, 0.75}) hits += inside(shape, px + ox, py + oy, c.w, c.h, edge);
      if (hits) c.over(px, py, col, hits / 4.f);
    }
}

// A thin edge along a rounded rectangle's rim, as wide as 2 % of its smaller side (at least 2 px).
void fill_border(Canvas& c, Rgba col) {
  const double small = std::min(c.w, c.h), r = small * 0.2, t = std::max(2.0, small * 0.02);
  for (int py = 0; py < c.h; ++py)
    for (int px = 0; px < c.w; ++px) {
      int hits = 0;
      for (double oy : {0.25, 0.75})
        for (double ox : {0.25, 0.75}) {
          const double x = px + ox, y = py + oy;
          hits += in_round_rect(x, y, 0, 0, c.w, c.h, r) &&
                  !in_round_rect(x, y, t, t, c.w - t, c.h - t, std::max(0.0, r - t));
        }
      if (hits) c.over(px, py, col, hits / 4.f);
    }
}

// Slices of the palette's colours around the centre, turned by `turn` degrees, with a hub
// and a rim that keep white slices visible.
void fill_wheel(Canvas& c, const std::vector<Rgba>& colours, double turn) {
  // Needs at least one colour, because the slice index is taken modulo their number; paint_frame
  // passes its own rainbow when the palette is empty. The radius comes from the smaller side, so
  // the wheel stays round in an oblong frame.
  const double cx = c.w / 2.0, cy = c.h / 2.0, r = std::min(c.w, c.h) / 2.0 - 1, rim = std::max(2.0, r * 0.05);
  const double hub = r * 0.28;
  const int n = static_cast<int>(colours.size());
  const Rgba edge{70, 70, 90, 255}, white{255, 255, 255, 255};
  for (int py = 0; py < c.h; ++py)
    for (int px = 0; px < c.w; ++px) {
      Px acc{0, 0, 0, 0};
      for (double oy : {0.25, 0.75})
        for (double ox : {0.25, 0.75}) {
          double dx = px + ox - cx, dy = py + oy - cy, d = std::hypot(dx, dy);
          if (d > r) continue;
          Rgba col = white;
          if (d > r - rim || std::abs(d - hub) < rim / 2) {
            col = edge;
          } else if (d > hub) {
            // Negating dy makes angles grow counter-clockwise on screen, where y points down. The
            // double fmod brings negative angles into range, so -30 becomes 330.
            double a = std::atan2(-dy, dx) * 180 / kPi - turn;
            a = std::fmod(std::fmod(a, 360) + 360, 360);
            double slice = a / 360 * n;
            int i = static_cast<int>(slice) % n;
            // A thin seam between slices.
            double seam = std::min(slice - std::floor(slice), std::ceil(slice) - slice) * 2 * kPi * d / n;
            col = seam > rim / 3 ? colours[i] : edge;
          }
          Px p = premultiply(col);
          for (int k = 0; k < 4; ++k) acc[k] += p[k] / 4;
        }
      if (acc[3] > 0) c.over(px, py, acc);
    }
}

struct Hsl {
  double h, s, l;
};

// Takes channels from 0 to 1 and gives the hue in degrees, with saturation and lightness from 0 to
// 1. Greys return early with hue 0, which avoids dividing by a zero spread. Orange (1, 0.5, 0)
// gives hue 30, saturation 1, lightness 0.5.
Hsl to_hsl(double r, double g, double b) {
  double mx = std::max({r, g, b}), mn = std::min({r, g, b}), l = (mx + mn) / 2, d = mx - mn;
  if (d < 1e-9) return {0, 0, l};
  double s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
  double h = mx == r ? (g - b) / d + (g < b ? 6 : 0) : mx == g ? (b - r) / d + 2 : (r - g) / d + 4;
  return {h * 60, s, l};
}

// One curve gives all three channels, read at offsets 0, 8 and 4 on a circle of twelve steps. For
// hue 30, saturation 1, lightness 0.5, k is 1, 9 and 5, which yields 1, 0.5 and 0, the inverse of
// to_hsl.
void from_hsl(Hsl c, float out[3]) {
  auto f = [&](double n) {
    double k = std::fmod(n + c.h / 30, 12), a = c.s * std::min(c.l, 1 - c.l);
    return static_cast<float>(c.l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0})));
  };
  out[0] = f(0), out[1] = f(8), out[2] = f(4);
}

// Dividing by alpha undoes the premultiplication; otherwise a half-clear white pixel would count
// as grey.
float luma(const Px& p) {
  if (p[3] <= 0) return 0;
  return (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / p[3];
}

// The picture's own colours turned into what the layer asks for.
Canvas recolour(const Canvas& src, const PictureLayer& l) {
  Canvas out = src;
  // When several options are set, silhouette wins over shading and shading over tint. Grey
  // combines with a tint by removing its saturation, and alone leaves the plain luma.
  if (!l.tint && !l.grey && !l.silhouette && !l.shading) return out;
  // The average is weighted by alpha and leaves out pixels at half opacity or less, so soft edges
  // do not shift it. It is the reference point for both shading and tint.
  double sum = 0, weight = 0, lightest = 0;
  for (const auto& p : src.px)
    if (p[3] > 0.5f) {
      sum += luma(p) * p[3];
      weight += p[3];
      lightest = std::max<double>(lightest, luma(p));
    }
  const double mean = weight > 0 ? sum / weight : 0.5;
  for (auto& p : out.px) {
    const float a = p[3];
    if (a <= 0) continue;
    const double lp = luma(p);
    float rgb[3] = {static_cast<float>(lp), static_cast<float>(lp), static_cast<float>(lp)};
    float alpha = a;
    if (l.silhouette) {
      rgb[0] = l.silhouette->r / 255.f, rgb[1] = l.silhouette->g / 255.f, rgb[2] = l.silhouette->b / 255.f;
      alpha = a * l.silhouette->a / 255.f;
    } else if (l.shading) {
      rgb[0] = rgb[1] = rgb[2] = 0;
      // Only what is darker than the picture's own middle, and lightly: the folds stay
      // while the colour underneath still reads, even for pictures dark all over (jeans).
      alpha = a * static_cast<float>(std::clamp((mean - lp) / std::max(mean, 0.05) * 0.9, 0.0, 0.45));
    } else if (l.tint) {
      // Hue and saturation from the colour; lightness in a window around the colour's own,
      // so that the shading stays and white and black stay white and black.
      Hsl c = to_hsl(l.tint->r / 255.0, l.tint->g / 255.0, l.tint->b / 255.0);
      // Near white and black the window narrows, so that they keep their lightness.
      const double w = 0.34 * std::min(1.0, 0.4 + 2.5 * std::min(c.l, 1 - c.l));
      // The window is shifted to stay within 0 to 1. A tint of lightness 0.5 spans 0.33 to 0.67;
      // white has a width of 0.136 and spans 0.864 to 1. A pixel at the picture's mean lands in
      // the middle of the window.
      const double lo = std::clamp(c.l - w / 2, 0.0, 1 - w);
      const double t = std::clamp(0.5 + (lp - mean) * 1.1, 0.0, 1.0);
      from_hsl({c.h, l.grey ? 0 : c.s, lo + t * w}, rgb);
    }
    p = {rgb[0] * alpha, rgb[1] * alpha, rgb[2] * alpha, alpha};
  }
  return out;
}

Px sample(const Canvas& s, double x, double y) {
  // Bilinear, on premultiplied pixels, clear outside.
  x -= 0.5, y -= 0.5;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  double fx = x - x0, fy = y - y0;
  Px out{0, 0, 0, 0};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      int sx = x0 + i, sy = y0 + j;
      if (sx < 0 || sy < 0 || sx >= s.w || sy >= s.h) continue;
      double k = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
      const Px& p = s.at(sx, sy);
      for (int c = 0; c < 4; ++c) out[c] += static_cast<float>(p[c] * k);
    }
  return out;
}

// Every pixel within `n` of the picture, in the outline's colour.
Canvas outline_of(const Canvas& pic, int n) {
  Canvas out(pic.w, pic.h);
  std::vector<float> grow(pic.px.size(), 0);
  // Grow along rows, then along columns: a square reach with rounded ends is enough here.
  std::vector<float> rows(pic.px.size(), 0);
  // Two passes give the same maximum as a full square at less cost: for n = 2, 5 + 5 reads per
  // pixel instead of 25. Just the alpha is read, so soft picture edges give a soft outline.
  for (int y = 0; y < pic.h; ++y)
    for (int x = 0; x < pic.w; ++x) {
      float m = 0;
      for (int d = -n; d <= n; ++d)
        if (x + d >= 0 && x + d < pic.w) m = std::max(m, pic.at(x + d, y)[3]);
      rows[static_cast<size_t>(y) * pic.w + x] = m;
    }
  for (int y = 0; y < pic.h; ++y)
    for (int x = 0; x < pic.w; ++x) {
      float m = 0;
      for (int d = -n; d <= n; ++d)
        if (y + d >= 0 && y + d < pic.h) m = std::max(m, rows[static_cast<size_t>(y + d) * pic.w + x]);
      out.over(x, y, kOutline, m);
    }
  return out;
}

// Returns nothing when a lead byte is invalid or the last sequence is cut short, which glyph
// reports as bad text; an empty string ends the same way.
std::vector<std::uint32_t> code_points(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return {};
    // The mask keeps the payload bits of the lead byte, and each following byte adds six. F0 9F 98
    // 80 gives 0, 1F, 18 and 0, which combine to U+1F600.
    std::uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// Joiners, variation selectors, tags and keycaps shape a sequence but are no glyph of their own.
bool modifier(std::uint32_t cp) {
  // glyph skips these when it asks the font for each code point; otherwise a valid joined sequence
  // could be refused for a part that draws nothing by itself.
  return cp == 0x200D || cp == 0xFE0E || cp == 0xFE0F || cp == 0x20E3 || (cp >= 0xE0020 && cp <= 0xE007F);
}

}  // namespace

// A missing font is no error here: paint_frame and write check for one and fall back to a plain
// tile or to no text.
Painter::Painter(const PainterFonts& fonts) : fonts_(fonts) {
  ttf_ready_ = TTF_Init() == 0;
  std::error_code ec;
  if (!fonts_.label.empty() && !std::filesystem::is_regular_file(fonts_.label, ec)) fonts_.label.clear();
  if (ttf_ready_ && !fonts_.emoji.empty() && std::filesystem::is_regular_file(fonts_.emoji, ec))
    emoji_ = TTF_OpenFont(fonts_.emoji.c_str(), kEmojiPt);
}

// Fonts must be closed while SDL_ttf is still running, so the quit comes last, and it balances a
// successful init alone.
Painter::~Painter() {
  for (auto& [pt, f] : label_fonts_)
    if (f) TTF_CloseFont(f);
  if (emoji_) TTF_CloseFont(emoji_);
  if (ttf_ready_) TTF_Quit();
}

// The painter owns the fonts it opens. A failed open is cached as null and not tried again, so
// callers must expect null.
TTF_Font* Painter::font(int pt) {
  auto it = label_fonts_.find(pt);
  if (it != label_fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fonts_.label.c_str(), pt);
  label_fonts_[pt] = f;
  return f;
}

// Needs an open emoji font, so callers check has_emoji first. The cache key is the glyph sequence
// alone: recolouring works on a copy, so layers with different tints share one picture. The entry
// name serves the error messages.
const Canvas& Painter::glyph(const std::string& entry, const std::string& glyphs) {
  auto it = glyphs_.find(glyphs);
  if (it != glyphs_.end()) return it->second;
  auto cps = code_points(glyphs);
  if (cps.empty()) throw ManifestError(entry + ": picture \"" + glyphs + "\" is not UTF-8 text");
  for (auto cp : cps)
    if (!modifier(cp) && !TTF_GlyphIsProvided32(emoji_, cp))
      throw ManifestError(entry + ": the emoji font has no picture for \"" + glyphs + "\"");
  Surface r(TTF_RenderUTF8_Blended(emoji_, glyphs.c_str(), SDL_Color{255, 255, 255, 255}));
  Surface rgba(r ? SDL_ConvertSurfaceFormat(r.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
  if (!rgba) throw ManifestError(entry + ": cannot draw picture \"" + glyphs + "\": " + TTF_GetError());
  // Crops to the pixels with alpha above 8, so that scaling and centring follow the visible
  // picture instead of the font's line box. x1 stays -1 when nothing visible was drawn.
  int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
  auto px = [&](int x, int y) { return static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4; };
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x)
      if (px(x, y)[3] > 8) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  if (x1 < 0) throw ManifestError(entry + ": the emoji font has no picture for \"" + glyphs + "\"");
  Canvas c(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const std::uint8_t* p = px(x0 + x, y0 + y);
      c.at(x, y) = premultiply(Rgba{p[0], p[1], p[2], p[3]});
    }
  return glyphs_.emplace(glyphs, std::move(c)).first->second;
}

void Painter::draw_layer(Canvas& frame, const ImageSpec& spec, const PictureLayer& l, int f) {
  const Canvas pic = recolour(glyph(spec.name, l.glyphs), l);
  // The phase stops one step short of 1, so a full turn loops without a repeated frame: with 8
  // frames and a turn of 360, the last one stands at 315 degrees.
  const double phase = spec.frames > 1 ? static_cast<double>(f) / spec.frames : 0;
  const double box_w = frame.w * (1 - 2 * spec.margin), box_h = frame.h * (1 - 2 * spec.margin);
  const double pulse = 1 + l.pulse * std::sin(phase * 2 * kPi);
  // The tighter side decides: a 200 x 100 frame with margin 0.1 leaves 160 x 80, so a 100 x 100
  // picture gets 0.8. The result must stay above 0, because the mapping back to the picture
  // divides by it.
  const double s = std::min(box_w / pic.w, box_h / pic.h) * l.scale * pulse;
  const double a = (l.angle + l.turn * phase) * kPi / 180, ca = std::cos(a), sa = std::sin(a);
  const double cx = l.x * frame.w, cy = l.y * frame.h;
  // Half the scaled diagonal covers the picture at any angle, so the loops below can skip the rest
  // of the frame.
  const double reach = std::hypot(pic.w, pic.h) * s / 2 + l.outline + 2;
  const int n = std::clamp(static_cast<int>(std::ceil(1 / s)), 1, 4);  // samples per axis when shrinking

  Canvas layer(frame.w, frame.h);
  for (int y = std::max(0, int(cy - reach)); y < std::min(frame.h, int(cy + reach) + 1); ++y)
    for (int x = std::max(0, int(cx - reach)); x < std::min(frame.w, int(cx + reach) + 1); ++x) {
      Px acc{0, 0, 0, 0};
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          double dx = x + (i + 0.5) / n - cx, dy = y + (j + 0.5) / n - cy;
          // Undo the turn (counter-clockwise on screen, y down) and the scale.
          double u = (dx * ca - dy * sa) / s, v = (dx * sa + dy * ca) / s;
          if (l.mirror) u = -u;
          Px p = sample(pic, u + pic.w / 2.0, v + pic.h / 2.0);
          for (int c = 0; c < 4; ++c) acc[c] += p[c];
        }
      for (auto& c : acc) c /= static_cast<float>(n * n);
      layer.at(x, y) = acc;
    }
  if (l.outline > 0) {
    // The outline is made from the placed layer, so its width is in frame pixels whatever the
    // scale. It goes under the layer, leaving the part beyond the picture's edge to show.
    Canvas edge = outline_of(layer, l.outline);
    for (int y = 0; y < frame.h; ++y)
      for (int x = 0; x < frame.w; ++x) frame.over(x, y, edge.at(x, y));
  }
  for (int y = 0; y < frame.h; ++y)
    for (int x = 0; x < frame.w; ++x) frame.over(x, y, layer.at(x, y));
}

// The shapes, colours and layers are indexed by f, so each list needs an entry for it.
Canvas Painter::paint_frame(const ImageSpec& spec, int f) {
  Canvas c(spec.width, spec.height);
  const Shape shape = spec.shapes[f];
  if (shape == Shape::scene) {
    paint_scene(c, spec.scene, spec.palette);
  } else if (shape == Shape::wheel) {
    static const std::vector<Rgba> rainbow = {{255, 32, 3, 255}, {255, 151, 4, 255}, {255, 200, 4, 255},
                                              {148, 205, 0, 255}, {126, 192, 235, 255}, {65, 76, 236, 255},
                                              {178, 55, 189, 255}};
    fill_wheel(c, spec.palette.empty() ? rainbow : spec.palette,
               spec.frames > 1 ? spec.turn * f / spec.frames : 0);
  } else if (shape == Shape::stripes) {
    // Bands of the palette's colours from left to right.
    const std::vector<Rgba>& colours = spec.palette;
    // The column picks the colour by integer division: with 3 colours over 100 px, x = 33 gives 0
    // and x = 34 gives 1. The palette must not be empty.
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        c.over(x, y, colours[std::min(colours.size() - 1, static_cast<size_t>(x) * colours.size() / c.w)], 1.f);
  } else if (shape == Shape::arrow_button) {
    fill_shape(c, Shape::circle, spec.colours[f]);
    // The arrow in the middle two thirds.
    const int inset_x = c.w / 5, inset_y = c.h / 5;
    // A 100 px wide button has insets of 20 px and so a 60 px wide arrow, painted on its own
    // canvas because fill_shape fits a shape to the whole canvas.
    Canvas arrow(c.w - 2 * inset_x, c.h - 2 * inset_y);
    fill_shape(arrow, Shape::arrow, Rgba{255, 255, 255, 255});
    for (int y = 0; y < arrow.h; ++y)
      for (int x = 0; x < arrow.w; ++x) c.over(x + inset_x, y + inset_y, arrow.at(x, y));
  } else if (shape == Shape::polygon || shape == Shape::grain) {
    fill_polygons(c, spec, spec.colours[f], shape == Shape::grain);
  } else if (shape != Shape::none) {
    fill_shape(c, shape, spec.colours[f], spec.edge);
    if (spec.border && shape == Shape::round_rect) fill_border(c, *spec.border);
  } else if (!spec.layers[f].empty() && !has_emoji()) {
    // Without the emoji font a picture falls back to a tile in its colour.
    const PictureLayer& l = spec.layers[f].front();
    fill_shape(c, Shape::round_rect, l.silhouette ? *l.silhouette : l.tint ? *l.tint : Rgba{164, 164, 164, 255});
  }
  if (has_emoji())
    for (const auto& l : spec.layers[f]) draw_layer(c, spec, l, f);
  if (spec.regions) {
    const GridCell g = grid_cell(f, spec.frames, c.w, c.h);
    for (int y = g.y0 + kGridGap; y < g.y1 - kGridGap; ++y)
      for (int x = g.x0 + kGridGap; x < g.x1 - kGridGap; ++x) c.over(x, y, spec.colours[f], 1);
  } else if (!spec.outline_cells.empty()) {
    // Each cell's border covers the clear gap round its region exactly.
    const int n = spec.outline_cells[f];
    for (int k = 0; k < n; ++k) {
      const GridCell g = grid_cell(k, n, c.w, c.h);
      for (int y = g.y0; y < g.y1; ++y)
        for (int x = g.x0; x < g.x1; ++x) {
          const bool inner = x >= g.x0 + kGridGap && x < g.x1 - kGridGap && y >= g.y0 + kGridGap && y < g.y1 - kGridGap;
          if (!inner) c.over(x, y, spec.colours[f], 1);
        }
    }
  }
  return c;
}

// Overwrites strip pixels instead of blending, and divides by alpha because the surface holds
// plain colours: red 0.25 at alpha 0.5 is stored as 128 with alpha 128. The surface must have
// 32-bit pixels, as the one from paint does.
void put_canvas(SDL_Surface* s, int x0, const Canvas& c) {
  SDL_LockSurface(s);
  auto* row0 = static_cast<std::uint8_t*>(s->pixels);
  for (int y = 0; y < c.h && y < s->h; ++y) {
    auto* px = reinterpret_cast<std::uint32_t*>(row0 + y * s->pitch) + x0;
    for (int x = 0; x < c.w && x0 + x < s->w; ++x) {
      const Px& p = c.at(x, y);
      const float a = std::clamp(p[3], 0.f, 1.f);
      if (a <= 0) {
        px[x] = 0;
        continue;
      }
      auto ch = [&](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v / a, 0.f, 1.f) * 255)); };
      px[x] = SDL_MapRGBA(s->format, ch(p[0]), ch(p[1]), ch(p[2]), static_cast<std::uint8_t>(std::lround(a * 255)));
    }
  }
  SDL_UnlockSurface(s);
}

void Painter::write(SDL_Surface* strip, SDL_Rect box, const std::string& text, SDL_Color ink, int pt) {
  if (text.empty() || !has_font()) return;
  // Shrinks by a tenth until the text takes at most nine tenths of the box's width: 48, 43, 38 and
  // so on. Integer division steps from 8 to 7, which ends the loop, and the size is then set back
  // to 8.
  for (; pt >= 8; pt = pt * 9 / 10) {
    TTF_Font* f = font(pt);
    int tw = 0, th = 0;
    if (!f || TTF_SizeUTF8(f, text.c_str(), &tw, &th) != 0) return;
    if (tw <= box.w * 9 / 10) break;
  }
  if (pt < 8) pt = 8;
  Surface rendered(TTF_RenderUTF8_Blended(font(pt), text.c_str(), ink));
  if (!rendered) return;
  SDL_Rect at{box.x + (box.w - rendered->w) / 2, box.y + (box.h - rendered->h) / 2, rendered->w, rendered->h};
  // Text at the smallest size may still be too wide, and the clip keeps it out of neighbouring
  // frames. It has to be lifted afterwards, or later drawing on the strip would be cut to this
  // box.
  SDL_SetClipRect(strip, &box);
  SDL_SetSurfaceBlendMode(rendered.get(), SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(rendered.get(), nullptr, strip, &at);
  SDL_SetClipRect(strip, nullptr);
}

void Painter::draw_label(SDL_Surface* strip, int frame_x, const ImageSpec& spec, int frame) {
  if (!spec.outline_cells.empty() && !fonts_.all_labels) {
    // The page number, small, in the band above the grid.
    const Rgba ink = spec.colours[frame];
    // A 120 px high page has a 20 px band and starts at size 14; from 168 px up the band stays at
    // 28.
    const int band = std::min(28, spec.height / 6);
    write(strip, SDL_Rect{frame_x + 8, 0, 48, band}, std::to_string(frame + 1), SDL_Color{ink.r, ink.g, ink.b, 255},
          std::max(8, band - 6));
    return;
  }
  std::string text = spec.label;
  if (fonts_.all_labels) {
    text = spec.name;
  } else if (spec.pictured(frame)) {
    text.clear();
  } else if (!spec.frame_labels.empty()) {
    text = spec.frame_labels[frame];
  }
  // Numbers start at 0 here, unlike the page numbers above: "Star" with three frames reads "Star
  // 0" to "Star 2". Labels written per frame get no number unless the all_labels setting replaces
  // them with the name.
  if ((fonts_.all_labels || spec.frame_labels.empty()) && !text.empty() && spec.frames > 1)
    text += " " + std::to_string(frame);
  if (text.empty() || !has_font()) return;

  const Rgba fill = spec.colours[frame];
  // A hollow frame is clear in the middle, so its text takes the frame's own colour.
  SDL_Color ink{fill.r, fill.g, fill.b, 255};
  if (spec.shapes[frame] != Shape::frame) {
    // Dark text on light fills, light text on dark ones.
    bool light = fill.a == 0 || 0.299 * fill.r + 0.587 * fill.g + 0.114 * fill.b > 150;
    ink = light ? SDL_Color{0, 0, 0, 255} : SDL_Color{255, 255, 255, 255};
  }
  write(strip, SDL_Rect{frame_x, 0, spec.width, spec.height}, text, ink, std::min(spec.height / 4, 48));
}

// Returns null when the strip cannot be created. Text is added after the frames are in place,
// because put_canvas would overwrite it.
Surface Painter::paint(const ImageSpec& spec) {
  Surface strip(SDL_CreateRGBSurfaceWithFormat(0, spec.width * spec.frames, spec.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!strip) return nullptr;
  for (int f = 0; f < spec.frames; ++f) put_canvas(strip.get(), f * spec.width, paint_frame(spec, f));
  for (int f = 0; f < spec.frames; ++f) {
    draw_label(strip.get(), f * spec.width, spec, f);
    if (spec.ad_mark && spec.shapes[f] != Shape::none)
      write(strip.get(), SDL_Rect{f * spec.width + spec.width * 2 / 5, spec.height / 12, spec.width / 5, spec.height / 4}, "Ad",
            SDL_Color{60, 60, 60, 255}, std::max(10, spec.height / 5));
  }
  return strip;
}

// Saves beside the target and renames, so a failed save leaves an existing picture as it was. An
// error from creating the folders is not checked on its own; the save into the missing folder then
// fails and returns false.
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
