/*
 * Builds the built-in particle images by drawing triangles of varying alpha into a small render
 * target and copying the result to an image. particle_shape_image is the way in: it looks in a
 * cache kept in the engine's globals and calls make_shape on a miss, which gets its triangles from
 * shape_vertices, itself built on band and glow. The cache belongs to one Graphics at a time and
 * starts afresh when another is passed.
 */
#include <cmath>
#include <string>

#include "platform/particles/particles_internal.h"
#include "platform/runtime/engine.h"

namespace plat {

namespace {

constexpr double kTau = 6.28318530717958647692;
constexpr int kShapeSize = 64;
constexpr int kSegments = 48;

struct ShapeImages {
  const Graphics* made_in = nullptr;
  // Indexed by the ParticleShape value, so it needs a slot for each shape; -1 means not made yet.
  int image[5] = {-1, -1, -1, -1, -1};
};

Vertex white(double x, double y, double a) {
  Vertex v;
  v.x = static_cast<float>(x);
  v.y = static_cast<float>(y);
  v.alpha = static_cast<float>(a);
  return v;
}

// The band between radius r0 (alpha a0) and r1 (alpha a1) around the centre.
void band(std::vector<Vertex>& out, double r0, double a0, double r1, double a1) {
  const double c = kShapeSize / 2.0;
  for (int i = 0; i < kSegments; ++i) {
    // 48 segments make steps of 7.5 degrees. With r0 = 0 the two inner points coincide and the
    // second triangle has no area.
    const double t0 = kTau * i / kSegments, t1 = kTau * (i + 1) / kSegments;
    const Vertex p00 = white(c + r0 * std::cos(t0), c + r0 * std::sin(t0), a0);
    const Vertex p01 = white(c + r0 * std::cos(t1), c + r0 * std::sin(t1), a0);
    const Vertex p10 = white(c + r1 * std::cos(t0), c + r1 * std::sin(t0), a1);
    const Vertex p11 = white(c + r1 * std::cos(t1), c + r1 * std::sin(t1), a1);
    out.insert(out.end(), {p00, p10, p11, p00, p11, p01});
  }
}

// A soft disc whose alpha falls as (1 - r / radius)^power, in `rings` steps.
void glow(std::vector<Vertex>& out, double radius, double peak, double power, int rings) {
  for (int k = 0; k < rings; ++k) {
    // Each ring ends at the alpha the next begins with, so the fall has no jumps. For radius 32,
    // peak 1, power 2 and 12 rings, the first runs from 1 at the centre to (11/12)^2, about 0.84,
    // at r = 2.67.
    const double r0 = radius * k / rings, r1 = radius * (k + 1) / rings;
    band(out, r0, peak * std::pow(1 - r0 / radius, power), r1, peak * std::pow(1 - r1 / radius, power));
  }
}

std::vector<Vertex> shape_vertices(ParticleShape s) {
  std::vector<Vertex> v;
  const double c = kShapeSize / 2.0;
  switch (s) {
    case ParticleShape::Disk:
      band(v, 0, 1, c - 1.5, 1);
      band(v, c - 1.5, 1, c, 0);  // a soft rim, so a scaled disc stays round
      break;
    case ParticleShape::Sphere:
      glow(v, c, 1, 2, 12);
      break;
    case ParticleShape::Flare: {
      glow(v, c * 0.55, 0.7, 2, 8);
      // Four long rays and four short ones, bright at the centre and fading out.
      const int rays = 8;
      for (int k = 0; k < rays * 2; ++k) {
        const double ta = kTau * k / (rays * 2), tb = kTau * (k + 1) / (rays * 2);
        // Even k is a ray tip with alpha 0, odd k a notch at radius 3 with alpha 0.9. Tips at k =
        // 0, 4, 8 and 12 reach 32, those at 2, 6, 10 and 14 reach 19.2.
        const double ra = k % 2 == 0 ? (k % 4 == 0 ? c : c * 0.6) : 3.0;
        const double rb = (k + 1) % 2 == 0 ? ((k + 1) % 4 == 0 ? c : c * 0.6) : 3.0;
        const double aa = k % 2 == 0 ? 0.0 : 0.9, ab = (k + 1) % 2 == 0 ? 0.0 : 0.9;
        v.push_back(white(c, c, 1));
        v.push_back(white(c + ra * std::cos(ta), c + ra * std::sin(ta), aa));
        v.push_back(white(c + rb * std::cos(tb), c + rb * std::sin(tb), ab));
      }
      break;
    }
    case ParticleShape::Ring:
      band(v, c * 0.55, 0, c * 0.75, 1);
      band(v, c * 0.75, 1, c * 0.95, 0);
      break;
    case ParticleShape::Pixel:
      break;
  }
  return v;
}

const char* shape_name(ParticleShape s) {
  switch (s) {
    case ParticleShape::Pixel:
      return "pt_pixel";
    case ParticleShape::Disk:
      return "pt_disk";
    case ParticleShape::Sphere:
      return "pt_sphere";
    case ParticleShape::Flare:
      return "pt_flare";
    case ParticleShape::Ring:
      return "pt_ring";
  }
  return "pt_pixel";
}

// Drawn once into a render target, unblended so the alpha is kept as given.
int make_shape(Graphics& g, ParticleShape s) {
  const int size = s == ParticleShape::Pixel ? 1 : kShapeSize;
  const int t = g.create_target(size, size);
  if (t < 0) return g.gear();
  g.set_target(t);
  // A pixel is just this opaque clear, as shape_vertices gives it no triangles; the others start
  // transparent.
  g.clear(kWhite, s == ParticleShape::Pixel ? 1 : 0);
  const std::vector<Vertex> v = shape_vertices(s);
  if (!v.empty()) {
    g.set_blending(false);
    g.draw_primitive(Prim::TriangleList, v);
    g.set_blending(true);
  }
  g.reset_target();
  // Copied out before the target is freed, with the origin at the centre so a particle turns and
  // scales about its position.
  const int img = g.image_from_target(t, 0, 0, size, size, size / 2.0, size / 2.0);
  g.free_target(t);
  if (img < 0) return g.gear();
  g.set_image_name(img, shape_name(s));
  return img;
}

}  // namespace

int particle_shape_image(Graphics& g, ParticleShape s) {
  ShapeImages& shapes = eng().global<ShapeImages>();
  if (shapes.made_in != &g) {
    shapes = ShapeImages{};
    shapes.made_in = &g;
  }
  int& img = shapes.image[static_cast<int>(s)];
  if (img < 0 || !g.image_exists(img)) img = make_shape(g, s);
  return img;
}

}  // namespace plat
