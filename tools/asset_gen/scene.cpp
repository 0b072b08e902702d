/*
 * Paints a background into a canvas the caller owns, one switch case for each scene. Drawing runs
 * back to front: each Brush call blends over what is there already, so the order of calls within a
 * case is the order of depth. Positions are fractions of the width and height, sizes mostly
 * fractions of the shorter side, so a scene adapts to the canvas. Shapes and curves give a
 * distance to their edge, which cover() turns into a soft, anti-aliased border. Scattered details
 * come from fixed formulas, so equal input gives equal pixels.
 */
#include "tools/asset_gen/scene.h"

#include <cmath>
#include <functional>

namespace asset_gen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The casts keep the low eight bits of each shift: 0x7EC8F0 gives red 0x7E, green 0xC8, blue 0xF0,
// fully opaque.
Rgba hex(unsigned v) { return {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v), 255}; }

Rgba mix(Rgba a, Rgba b, double t) {
  auto m = [&](int x, int y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Takes the distance of a pixel's centre inside the edge: 0.5 or more is full, on the edge is
// half, 0.5 outside is nothing.
float cover(double signed_inside) { return static_cast<float>(std::clamp(signed_inside + 0.5, 0.0, 1.0)); }

class Brush {
 public:
  explicit Brush(Canvas& c) : c_(c) {}
  double w() const { return c_.w; }
  double h() const { return c_.h; }

  // A negative y1 means the bottom of the canvas. Rows above y0 keep the top colour and rows
  // beyond y1 the bottom one.
  void gradient(Rgba top, Rgba bottom, double y0 = 0, double y1 = -1) {
    if (y1 < 0) y1 = h();
    for (int y = 0; y < c_.h; ++y) {
      double t = std::clamp((y + 0.5 - y0) / (y1 - y0), 0.0, 1.0);
      Rgba col = mix(top, bottom, t);
      for (int x = 0; x < c_.w; ++x) c_.over(x, y, col, 1);
    }
  }
  // Everything below the curve y = top(x), shaded from `a` at the curve to `b` at `fade` below.
  void below(const std::function<double(double)>& top, Rgba a, Rgba b, double fade) {
    for (int x = 0; x < c_.w; ++x) {
      double t0 = top(x + 0.5);
      // Starts a little above the curve to catch the partly covered row. With the curve at 10.3,
      // row 10 has its centre 0.2 below it and gets 0.7. A curve beyond the bottom edge draws
      // nothing.
      for (int y = std::max(0, static_cast<int>(t0) - 1); y < c_.h; ++y) {
        float k = cover(y + 0.5 - t0);
        if (k > 0) c_.over(x, y, mix(a, b, std::clamp((y - t0) / fade, 0.0, 1.0)), k);
      }
    }
  }
  // A shape given by its signed distance (pixels, negative inside) within a box.
  void shape(double x0, double y0, double x1, double y1, Rgba col, const std::function<double(double, double)>& dist) {
    // The box only limits which pixels are tested, so it must enclose the whole shape or it cuts
    // it off. It is widened for the soft edge and clipped to the canvas.
    for (int y = std::max(0, int(y0) - 1); y < std::min(c_.h, int(y1) + 2); ++y)
      for (int x = std::max(0, int(x0) - 1); x < std::min(c_.w, int(x1) + 2); ++x) {
        float k = cover(-dist(x + 0.5, y + 0.5));
        if (k > 0) c_.over(x, y, col, k);
      }
  }
  void disc(double cx, double cy, double r, Rgba col) {
    shape(cx - r, cy - r, cx + r, cy + r, col, [&](double x, double y) { return std::hypot(x - cx, y - cy) - r; });
  }
  void rect(double x0, double y0, double x1, double y1, Rgba col) {
    // The largest of the four edge distances is negative only when the point is inside all of
    // them.
    shape(x0, y0, x1, y1, col, [&](double x, double y) {
      return std::max(std::max(x0 - x, x - x1), std::max(y0 - y, y - y1));
    });
  }
  void cloud(double cx, double cy, double s, Rgba col = {255, 255, 255, 235}) {
    struct P {
      double dx, dy, r;
    };
    const P parts[] = {{-0.9, 0.15, 0.45}, {-0.35, -0.2, 0.6}, {0.3, -0.3, 0.7}, {0.95, 0.1, 0.45}, {0, 0.2, 0.55}};
    // The smallest distance joins all puffs into one shape that is blended once, so a translucent
    // colour does not get denser where they overlap.
    shape(cx - 1.5 * s, cy - 1.1 * s, cx + 1.5 * s, cy + 0.8 * s, col, [&](double x, double y) {
      double d = 1e9;
      for (const auto& p : parts) d = std::min(d, std::hypot(x - (cx + p.dx * s), y - (cy + p.dy * s)) - p.r * s);
      // A rounded base joins the puffs underneath.
      const double bx = std::clamp(x, cx - 1.0 * s, cx + 1.0 * s);
      // Distance to the nearest point of a horizontal segment, less a radius: a bar with round
      // ends.
      d = std::min(d, std::hypot(x - bx, y - (cy + 0.3 * s)) - 0.3 * s);
      return d;
    });
  }
  void sun(double cx, double cy, double r, Rgba col) {
    // The halo discs replace the colour's own alpha and come first, so the core covers their
    // middle.
    disc(cx, cy, r * 1.45, Rgba{col.r, col.g, col.b, 50});
    disc(cx, cy, r * 1.2, Rgba{col.r, col.g, col.b, 80});
    disc(cx, cy, r, col);
  }
  void star(double cx, double cy, double r, Rgba col) {
    // Four soft points.
    shape(cx - r, cy - r, cx + r, cy + r, col, [&](double x, double y) {
      double dx = std::abs(x - cx), dy = std::abs(y - cy);
      // Zero on a curve that reaches r along the axes but only r / 4 along the diagonals, which
      // pinches the star into points. It is not a true pixel distance, so the softness of the edge
      // varies.
      return std::sqrt(dx) + std::sqrt(dy) - std::sqrt(r);
    });
  }

 private:
  Canvas& c_;
};

// Gentle hills: a sum of two sines.
std::function<double(double)> hills(double base, double amp, double waves, double phase, double w) {
  // Captures by value, because the returned function outlives this call's parameters.
  return [=](double x) {
    double t = x / w * 2 * kPi;
    // The weights add up to 1, so the curve stays within amp of base. The uneven factors keep the
    // two sines from lining up into a regular pattern.
    return base - amp * (0.65 * std::sin(t * waves + phase) + 0.35 * std::sin(t * waves * 2.3 + phase * 1.7));
  };
}

std::function<double(double)> waves(double base, double amp, double count, double phase, double w) {
  return [=](double x) { return base + amp * std::sin(x / w * 2 * kPi * count + phase); };
}

}  // namespace

void paint_scene(Canvas& c, Scene scene, const std::vector<Rgba>& palette) {
  Brush b(c);
  const double W = b.w(), H = b.h(), S = std::min(W, H);
  // Each missing palette entry falls back on its own, so a palette of one colour changes only
  // index 0.
  auto pick = [&](size_t i, unsigned def) { return i < palette.size() ? palette[i] : hex(def); };
  const Rgba white{255, 255, 255, 255};
  switch (scene) {
    case Scene::sky: {
      b.gradient(pick(0, 0x7EC8F0), pick(1, 0xE4F5FD));
      b.sun(W * 0.84, H * 0.2, S * 0.09, pick(3, 0xFFD54A));
      b.cloud(W * 0.2, H * 0.22, S * 0.09);
      b.cloud(W * 0.55, H * 0.36, S * 0.07);
      b.cloud(W * 0.33, H * 0.62, S * 0.06);
      b.cloud(W * 0.8, H * 0.7, S * 0.08);
      break;
    }
    case Scene::meadow: {
      Rgba g = pick(2, 0x7CC24E);
      b.gradient(pick(0, 0x8FD3F5), pick(1, 0xE3F5FD));
      b.sun(W * 0.16, H * 0.18, S * 0.08, pick(3, 0xFFD54A));
      b.cloud(W * 0.62, H * 0.16, S * 0.07);
      b.cloud(W * 0.86, H * 0.28, S * 0.05);
      // The far ridge is paler and drawn first. It lies between 0.54 and 0.66 of the height and
      // the near one between 0.67 and 0.77, so the near ridge never hides its crest.
      b.below(hills(H * 0.6, H * 0.06, 1.3, 0.6, W), mix(g, white, 0.35), mix(g, white, 0.2), H * 0.3);
      b.below(hills(H * 0.72, H * 0.05, 0.9, 2.2, W), g, mix(g, Rgba{0, 0, 0, 255}, 0.15), H * 0.3);
      break;
    }
    case Scene::sea: {
      Rgba s = pick(2, 0x3A9AD9);
      b.gradient(pick(0, 0x9ED8F6), pick(1, 0xE6F6FD));
      b.sun(W * 0.8, H * 0.2, S * 0.08, pick(3, 0xFFD54A));
      b.cloud(W * 0.25, H * 0.2, S * 0.07);
      // Each band fills down to the bottom and the next covers its lower part. Tops lie at 0.5,
      // 0.62, 0.74 and 0.86 of the height, going from 45% white to the plain sea colour.
      for (int i = 0; i < 4; ++i) {
        Rgba band = mix(mix(s, white, 0.45), s, i / 3.0);
        b.below(waves(H * (0.5 + 0.12 * i), H * 0.012, 5 + i, i * 1.3, W), band, band, 1);
      }
      break;
    }
    case Scene::beach: {
      Rgba sand = pick(2, 0xF3D9A0);
      b.gradient(pick(0, 0x8CD0F4), pick(1, 0xE6F6FD));
      b.sun(W * 0.18, H * 0.2, S * 0.08, pick(3, 0xFFD54A));
      b.cloud(W * 0.7, H * 0.18, S * 0.07);
      // Deep water, shallow water, then sand, each over the last. The water colours are fixed;
      // only the sand follows the palette.
      b.below(waves(H * 0.5, H * 0.008, 6, 0, W), hex(0x4FB3E8), hex(0x3A9AD9), H * 0.2);
      b.below(waves(H * 0.62, H * 0.01, 4, 1, W), hex(0x8FD6F5), hex(0x8FD6F5), 1);
      b.below(hills(H * 0.68, H * 0.03, 0.7, 1.1, W), sand, mix(sand, Rgba{200, 150, 90, 255}, 0.3), H * 0.32);
      break;
    }
    case Scene::night: {
      b.gradient(pick(0, 0x0E1A40), pick(1, 0x34408F));
      for (int i = 0; i < 40; ++i) {
        // A fixed scatter, the same on every run.
        double x = std::fmod(i * 0.6180339887 * W + W * 0.07, W), y = std::fmod(i * 0.3819660113 * 1.7, 1.0) * H * 0.6;
        // Three sizes in turn: 0.006, 0.012 and 0.018 of the shorter side. Centres stay in the
        // upper 60%, above the hills.
        b.star(x, y, S * (0.006 + 0.006 * (i % 3)), Rgba{255, 250, 220, 230});
      }
      Rgba moon = pick(3, 0xFFF3B0);
      double mx = W * 0.8, my = H * 0.2, r = S * 0.08;
      b.shape(mx - r, my - r, mx + r, my + r, moon, [&](double x, double y) {
        // A crescent: inside the moon's disc and outside a smaller one shifted right and up, which
        // leaves the lower left lit.
        return std::max(std::hypot(x - mx, y - my) - r, r * 0.8 - std::hypot(x - mx - r * 0.45, y - my + r * 0.2));
      });
      Rgba g = pick(2, 0x1C2A5A);
      b.below(hills(H * 0.72, H * 0.05, 1.1, 0.4, W), g, mix(g, Rgba{0, 0, 0, 255}, 0.3), H * 0.3);
      break;
    }
    case Scene::room: {
      Rgba wall = pick(0, 0xFBEFD9);
      // The wall's shading ends where the floor begins.
      b.gradient(wall, pick(1, 0xF3DDB5), 0, H * 0.72);
      // A window with sky and a cloud.
      double wx0 = W * 0.62, wx1 = W * 0.86, wy0 = H * 0.12, wy1 = H * 0.48, t = S * 0.018;
      // The larger white rectangle goes first and leaves a frame of width t around the glass; the
      // bars go last, over the view.
      b.rect(wx0 - t, wy0 - t, wx1 + t, wy1 + t, white);
      b.rect(wx0, wy0, wx1, wy1, hex(0xBFE6FA));
      b.disc(wx0 + (wx1 - wx0) * 0.75, wy0 + (wy1 - wy0) * 0.3, S * 0.04, hex(0xFFD54A));
      b.rect((wx0 + wx1) / 2 - t / 2, wy0, (wx0 + wx1) / 2 + t / 2, wy1, white);
      b.rect(wx0, (wy0 + wy1) / 2 - t / 2, wx1, (wy0 + wy1) / 2 + t / 2, white);
      // Floor boards and a skirting board.
      Rgba floor = pick(2, 0xC98F5A);
      b.rect(0, H * 0.72, W, H, floor);
      for (int i = 1; i < 4; ++i) {
        double y = H * (0.72 + 0.07 * i * (1 + i * 0.15));
        // At least one pixel thick, which matters when the shorter side is below 250.
        b.rect(0, y, W, y + std::max(1.0, S * 0.004), mix(floor, Rgba{0, 0, 0, 255}, 0.18));
      }
      // Drawn after the floor, so that it covers the joint at 0.72.
      b.rect(0, H * 0.7, W, H * 0.73, pick(3, 0xFFFFFF));
      break;
    }
    case Scene::road: {
      Rgba g = pick(2, 0x86C85A);
      b.gradient(pick(0, 0x8FD3F5), pick(1, 0xE3F5FD));
      b.sun(W * 0.85, H * 0.18, S * 0.07, pick(3, 0xFFD54A));
      b.cloud(W * 0.3, H * 0.18, S * 0.07);
      b.below(hills(H * 0.55, H * 0.05, 1.2, 0.3, W), mix(g, white, 0.3), mix(g, white, 0.2), H * 0.2);
      b.rect(0, H * 0.62, W, H, g);
      Rgba road = hex(0x6E6E72);
      b.rect(0, H * 0.7, W, H * 0.9, road);
      b.rect(0, H * 0.7, W, H * 0.71, hex(0xDADADA));
      b.rect(0, H * 0.89, W, H * 0.9, hex(0xDADADA));
      for (double x = W * 0.02; x < W; x += W * 0.12) b.rect(x, H * 0.795, x + W * 0.06, H * 0.805, white);
      break;
    }
    case Scene::asphalt: {
      // A band of road seen from the side: asphalt, a light kerb on top, a dashed line.
      b.rect(0, 0, W, H, pick(2, 0x6E6E72));
      b.rect(0, 0, W, H * 0.08, hex(0xB4B4B8));
      // Dash and gap are both W / 8, so strips set side by side keep the rhythm: the last dash
      // ends at 0.915 W, and 0.085 plus the next strip's 0.04 is again one gap.
      for (double x = W * 0.04; x < W; x += W / 4) b.rect(x, H * 0.46, x + W / 8, H * 0.54, white);
      break;
    }
    case Scene::grass: {
      // Grass with small flowers; the two halves carry different flowers so a seam shows
      // which half a piece draws.
      Rgba g = pick(2, 0x5DAE3C);
      b.gradient(mix(g, white, 0.15), mix(g, Rgba{0, 0, 0, 255}, 0.25));
      for (int i = 0; i < 60; ++i) {
        // A fixed scatter, the same on every run.
        auto hash = [](double v) { return v - std::floor(v); };
        const double fx = hash(std::sin(i * 12.9898) * 43758.5453), fy = hash(std::sin(i * 78.233) * 12543.1234);
        const bool left = fx < 0.5;
        const Rgba petal = left ? pick(3, 0xFFF27A) : pick(0, 0xFF8FC8);
        const double x = fx * W, y = H * (0.05 + 0.9 * fy), r = S * (left ? 0.012 : 0.016);
        for (int k = 0; k < 5; ++k)
          b.disc(x + r * std::cos(k * 2 * kPi / 5), y + r * std::sin(k * 2 * kPi / 5), r * 0.7, petal);
        // Drawn last to fill the hole the five petals leave, as they reach only to 0.3 r from the
        // middle.
        b.disc(x, y, r * 0.6, left ? white : hex(0xFFD54A));
      }
      break;
    }
    case Scene::chequer: {
      // A finish band: black and white squares, two across.
      const double side = W / 2;
      // Rows go on until the height is covered and the last may be cut off: 64 by 100 gives
      // squares of 32 and four rows, the last showing 4 pixels.
      for (int row = 0; row * side < H; ++row)
        for (int col = 0; col < 2; ++col)
          b.rect(col * side, row * side, (col + 1) * side, (row + 1) * side, (row + col) % 2 ? hex(0x202020) : white);
      break;
    }
    case Scene::hill: {
      // One rounded hill standing on the bottom edge, clear around it.
      Rgba g = pick(2, 0x6CBF4A);
      b.shape(0, 0, W, H, g, [&](double x, double y) {
        const double t = std::abs(2 * x / W - 1);
        // A superellipse of power 5: the top edge at the middle, the bottom at both sides, with a
        // broad flat crown. At t = 0.9 the edge is only about 0.16 H down. Limiting t to 1 keeps
        // the base of the fractional power from going negative.
        const double top = H * (1 - std::pow(std::min(1.0, 1 - std::pow(std::min(t, 1.0), 5)), 0.2));
        return std::max(top - y, y - H);
      });
      b.below(
          [&](double x) {
            const double t = std::abs(2 * x / W - 1);
            // The shading starts at 0.55 H in the middle and sinks to the bottom at the sides,
            // staying inside the hill. H + 1 means nothing to draw in that column.
            return t >= 1 ? H + 1 : H * 0.55 + H * 0.45 * std::pow(t, 3);
          },
          mix(g, Rgba{0, 0, 0, 255}, 0.08), mix(g, Rgba{0, 0, 0, 255}, 0.2), H * 0.4);
      break;
    }
  }
}

}  // namespace asset_gen
