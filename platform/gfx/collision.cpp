/*
 * Answers whether instances touch points, rectangles, circles, segments or each other. shape_of
 * turns an instance into a placed box with an optional pixel mask, and gives nothing for an
 * instance that cannot be hit. Each test first compares boxes, and goes on to pixels only when the
 * shape is exact. The searches by object type run these tests through query, which walks the
 * instances of the engine. Nothing here changes an instance, so a position can be tried without
 * moving anything.
 */
#include "platform/gfx/collision.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/runtime/engine.h"
#include "platform/runtime/graphics.h"

namespace plat {

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

struct Pt {
  double x, y;
};

// A placed mask: local box [l, r] x [t, b] in image pixels, mapped to the room by
// (origin, scale, rotation, position).
struct Shape {
  const ImageInfo* info = nullptr;
  int frame = 0;
  double x = 0, y = 0, xs = 1, ys = 1, c = 1, s = 0;
  double l = 0, t = 0, r = 0, b = 0;
  bool exact = false;

  // Moves the origin to zero, scales, rotates, then shifts to the room position. Since y grows
  // downward, a positive angle turns counterclockwise: at 90 degrees a point 10 pixels right of
  // the origin lands 10 units above the position.
  Pt to_room(double lx, double ly) const {
    const double px = (lx - info->xorig) * xs, py = (ly - info->yorig) * ys;
    return {x + px * c + py * s, y - px * s + py * c};
  }
  // Undoes to_room in reverse order. The divisions need nonzero scales, which shape_of guarantees.
  Pt to_local(double rx, double ry) const {
    const double dx = rx - x, dy = ry - y;
    const double px = dx * c - dy * s, py = dx * s + dy * c;
    return {px / xs + info->xorig, py / ys + info->yorig};
  }
  std::array<Pt, 4> corners() const { return {to_room(l, t), to_room(r, t), to_room(r, b), to_room(l, b)}; }
  bool solid_at(int ix, int iy) const {
    if (ix < 0 || iy < 0 || ix >= info->width || iy >= info->height) return false;
    // Pixels outside the mask's box count as empty even when the image has solid pixels there.
    if (ix < l || ix >= r || iy < t || iy >= b) return false;
    return info->solid[frame][static_cast<size_t>(iy) * info->width + ix] != 0;
  }
  bool contains(double rx, double ry) const {
    const Pt p = to_local(rx, ry);
    const double eps = 1e-9;
    if (p.x < l - eps || p.x > r + eps || p.y < t - eps || p.y > b + eps) return false;
    if (!exact) return true;
    // A point on a pixel's right or bottom edge belongs to that pixel too.
    const int ix = static_cast<int>(std::floor(p.x)), iy = static_cast<int>(std::floor(p.y));
    // With only pixel 3 solid, x = 4.0 floors to the empty pixel 4, so pixel 3 is tried as well.
    // The comparisons yield 1 only on an exact edge; elsewhere the same pixel is simply asked
    // again.
    return solid_at(ix, iy) || solid_at(ix - (p.x == ix), iy) || solid_at(ix, iy - (p.y == iy)) ||
           solid_at(ix - (p.x == ix), iy - (p.y == iy));
  }
  // Calls f(room point) on sample points of the solid pixels, at most one room unit apart;
  // stops when f returns true.
  template <class F>
  bool any_sample(F&& f) const {
    const double scale = std::max({1.0, std::abs(xs), std::abs(ys)});
    // Each solid pixel is split into n by n cells sampled at their centres. At scale 2.5, n is 3
    // and samples lie about 0.83 units apart; a shrunken image keeps one sample per pixel.
    const int n = static_cast<int>(std::ceil(scale));
    for (int iy = static_cast<int>(t); iy < static_cast<int>(b); ++iy) {
      for (int ix = static_cast<int>(l); ix < static_cast<int>(r); ++ix) {
        if (!solid_at(ix, iy)) continue;
        for (int sy = 0; sy < n; ++sy) {
          for (int sx = 0; sx < n; ++sx) {
            Pt p = to_room(ix + (sx + 0.5) / n, iy + (sy + 0.5) / n);
            if (f(p)) return true;
          }
        }
      }
    }
    return false;
  }
};

int frame_index(double image_index, int frames) {
  if (frames <= 0) return 0;
  // Floors before the cast so negative values wrap evenly: with 4 frames, 5.7 gives frame 1 and
  // -0.5 gives frame 3. The remainder can be negative, hence the correction below.
  long f = static_cast<long>(std::floor(image_index)) % frames;
  return static_cast<int>(f < 0 ? f + frames : f);
}

// Builds the shape at the given position rather than the instance's own, which lets hit_instance
// test a place the instance has not moved to.
std::optional<Shape> shape_of(const Instance& inst, double x, double y, bool exact) {
  if (!has_engine()) return std::nullopt;
  const Graphics& g = eng().gfx();
  const int img = inst.mask_index >= 0 ? inst.mask_index : inst.sprite_index;
  const ImageInfo* info = g.image_info(img);
  if (!info || info->width <= 0 || info->height <= 0 || inst.image_xscale == 0 || inst.image_yscale == 0) {
    return std::nullopt;
  }
  Shape s;
  s.info = info;
  s.frame = frame_index(inst.image_index, info->frames);
  s.x = x;
  s.y = y;
  s.xs = inst.image_xscale;
  s.ys = inst.image_yscale;
  s.c = std::cos(inst.image_angle * kDeg);
  s.s = std::sin(inst.image_angle * kDeg);
  // Pixels count as known only when there is one pixel mask for each frame, which makes indexing
  // by frame valid.
  const bool known = static_cast<int>(info->solid.size()) == info->frames;
  switch (info->bounds) {
    case MaskBounds::Manual:
      s.l = info->manual.left, s.t = info->manual.top;
      // The stored right and bottom name the last pixel inside, so 1 is added to reach its far
      // edge: left 0 and right 15 make a box 16 wide.
      s.r = info->manual.right + 1.0, s.b = info->manual.bottom + 1.0;
      break;
    case MaskBounds::Whole:
      s.l = 0, s.t = 0, s.r = info->width, s.b = info->height;
      break;
    case MaskBounds::Auto:
      if (!known) {
        s.l = 0, s.t = 0, s.r = info->width, s.b = info->height;
      } else {
        s.l = info->solid_box.left, s.t = info->solid_box.top;
        s.r = info->solid_box.right + 1.0, s.b = info->solid_box.bottom + 1.0;
      }
      break;
  }
  // A box without area is never hit, as with left 5 and right 4, where both edges come out at 5.
  if (s.r <= s.l || s.b <= s.t) return std::nullopt;
  // Asking for an exact test without known pixels falls back to the box.
  s.exact = (exact || info->exact) && known;
  return s;
}

// Separating axes of two convex quads; touching counts as overlap.
bool quads_meet(const std::array<Pt, 4>& a, const std::array<Pt, 4>& b) {
  for (const auto* q : {&a, &b}) {
    for (int i = 0; i < 4; ++i) {
      const Pt p0 = (*q)[i], p1 = (*q)[(i + 1) % 4];
      // The axis is perpendicular to the edge. Both quads are projected on it, and a gap on any
      // one axis proves them apart.
      const double ax = -(p1.y - p0.y), ay = p1.x - p0.x;
      // A rectangle without width or height has edges of zero length, which give no direction to
      // test.
      if (ax == 0 && ay == 0) continue;
      double amin = 1e300, amax = -1e300, bmin = 1e300, bmax = -1e300;
      for (const Pt& p : a) {
        const double d = p.x * ax + p.y * ay;
        amin = std::min(amin, d), amax = std::max(amax, d);
      }
      for (const Pt& p : b) {
        const double d = p.x * ax + p.y * ay;
        bmin = std::min(bmin, d), bmax = std::max(bmax, d);
      }
      // The axis is not normalised, so projections grow with the edge's length and the tolerance
      // grows with them.
      const double eps = 1e-9 * (std::abs(ax) + std::abs(ay));
      if (amax < bmin - eps || bmax < amin - eps) return false;
    }
  }
  return true;
}

std::array<Pt, 4> rect_quad(double x1, double y1, double x2, double y2) {
  // Callers may give the corners in any order.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  return {Pt{x1, y1}, Pt{x2, y1}, Pt{x2, y2}, Pt{x1, y2}};
}

// The mask's box in its own rotated frame (room units, unrotated), and a point in that frame.
struct Frame {
  double x0, x1, y0, y1;
};
Frame rotated_box(const Shape& s) {
  // A negative scale swaps the ends, so they are sorted below. A width of 16 with origin 4 and
  // scale -1 gives 4 and -12, hence the range -12 to 4.
  double ax = (s.l - s.info->xorig) * s.xs, bx = (s.r - s.info->xorig) * s.xs;
  double ay = (s.t - s.info->yorig) * s.ys, by = (s.b - s.info->yorig) * s.ys;
  return {std::min(ax, bx), std::max(ax, bx), std::min(ay, by), std::max(ay, by)};
}
// Rotates like to_local but leaves the scale in, so distances stay in room units. hit_circle needs
// this to compare with its radius when the scales differ.
Pt into_frame(const Shape& s, double rx, double ry) {
  const double dx = rx - s.x, dy = ry - s.y;
  return {dx * s.c - dy * s.s, dx * s.s + dy * s.c};
}

// Narrows the part of the segment inside the box, kept as the range t0 to t1 of its length, one
// side at a time. From (-5, 2) to (5, 2) against x 0 to 10 and y 0 to 4, the left side raises t0
// to 0.5 and the others leave t1 at 1, so it hits.
bool segment_box(Pt p0, Pt p1, const Frame& f) {
  double t0 = 0, t1 = 1;
  const double dx = p1.x - p0.x, dy = p1.y - p0.y;
  auto clip = [&](double p, double q) {
    // The segment runs parallel to this side and passes only if it lies on the inner side or on
    // the edge. A segment of zero length thus becomes a point test.
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  return clip(-dx, p0.x - f.x0) && clip(dx, f.x1 - p0.x) && clip(-dy, p0.y - f.y0) && clip(dy, f.y1 - p0.y);
}

template <class Test>
std::vector<Instance*> query(const ObjectType& type, const Instance* skip, bool first, Test&& test) {
  std::vector<Instance*> out;
  if (!has_engine()) return out;
  eng().with_type(type, [&](Instance& i) {
    // The callback cannot end the walk, so once the first hit is found the remaining instances are
    // passed over untested.
    if (&i == skip || (first && !out.empty())) return;
    if (test(i)) out.push_back(&i);
  });
  return out;
}

Instance* first_of(std::vector<Instance*> v) { return v.empty() ? nullptr : v.front(); }

}  // namespace

std::optional<Box> mask_box(const Instance& inst) {
  auto s = shape_of(inst, inst.x, inst.y, false);
  if (!s) return std::nullopt;
  Box box{1e300, 1e300, -1e300, -1e300};
  // Rotation can make any corner the extreme one: a 10 by 10 mask turned 45 degrees gives a box
  // about 14.1 wide.
  for (const Pt& p : s->corners()) {
    box.left = std::min(box.left, p.x), box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y), box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

bool hit_point(const Instance& inst, double x, double y, bool exact) {
  auto s = shape_of(inst, inst.x, inst.y, exact);
  return s && s->contains(x, y);
}

bool hit_rect(const Instance& inst, double x1, double y1, double x2, double y2, bool exact) {
  auto s = shape_of(inst, inst.x, inst.y, exact);
  if (!s || !quads_meet(s->corners(), rect_quad(x1, y1, x2, y2))) return false;
  if (!s->exact) return true;
  const double l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  return s->any_sample([&](Pt p) { return p.x >= l && p.x <= r && p.y >= t && p.y <= b; });
}

bool hit_circle(const Instance& inst, double cx, double cy, double r, bool exact) {
  auto s = shape_of(inst, inst.x, inst.y, exact);
  if (!s || r < 0) return false;
  const Frame f = rotated_box(*s);
  const Pt p = into_frame(*s, cx, cy);
  // The nearest point of the box to the centre. A centre inside the box is its own nearest point,
  // at distance 0.
  const double nx = std::clamp(p.x, f.x0, f.x1), ny = std::clamp(p.y, f.y0, f.y1);
  if (std::hypot(p.x - nx, p.y - ny) > r) return false;
  if (!s->exact) return true;
  // Samples are only points, so a tiny circle between them would be missed. Testing the centre
  // itself catches it.
  return s->contains(cx, cy) || s->any_sample([&](Pt q) { return std::hypot(q.x - cx, q.y - cy) <= r; });
}

bool hit_segment(const Instance& inst, double x1, double y1, double x2, double y2, bool exact) {
  auto s = shape_of(inst, inst.x, inst.y, exact);
  if (!s || !segment_box(into_frame(*s, x1, y1), into_frame(*s, x2, y2), rotated_box(*s))) return false;
  if (!s->exact) return true;
  const double len = std::hypot(x2 - x1, y2 - y1);
  // Steps are at most half a unit: a length of 3.2 gives 7 steps. The minimum of 1 avoids dividing
  // by zero for a segment of no length.
  const int n = std::max(1, static_cast<int>(std::ceil(len * 2)));
  for (int k = 0; k <= n; ++k) {
    const double t = static_cast<double>(k) / n;
    if (s->contains(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t)) return true;
  }
  return false;
}

bool hit_instance(const Instance& a, double ax, double ay, const Instance& b) {
  auto sa = shape_of(a, ax, ay, false);
  auto sb = shape_of(b, b.x, b.y, false);
  if (!sa || !sb || !quads_meet(sa->corners(), sb->corners())) return false;
  if (!sa->exact && !sb->exact) return true;
  // The sampled shape must be an exact one. The other answers through contains, by pixel or by box
  // as it is itself exact or not.
  if (sa->exact) return sa->any_sample([&](Pt p) { return sb->contains(p.x, p.y); });
  return sb->any_sample([&](Pt p) { return sa->contains(p.x, p.y); });
}

Instance* collision_point(const ObjectType& type, double x, double y, bool exact, const Instance* skip) {
  return first_of(query(type, skip, true, [&](Instance& i) { return hit_point(i, x, y, exact); }));
}

std::vector<Instance*> collision_point_list(const ObjectType& type, double x, double y, bool exact,
                                            const Instance* skip) {
  return query(type, skip, false, [&](Instance& i) { return hit_point(i, x, y, exact); });
}

Instance* collision_rectangle(const ObjectType& type, double x1, double y1, double x2, double y2, bool exact,
                              const Instance* skip) {
  return first_of(query(type, skip, true, [&](Instance& i) { return hit_rect(i, x1, y1, x2, y2, exact); }));
}

Instance* collision_circle(const ObjectType& type, double cx, double cy, double r, bool exact,
                           const Instance* skip) {
  return first_of(query(type, skip, true, [&](Instance& i) { return hit_circle(i, cx, cy, r, exact); }));
}

Instance* collision_line(const ObjectType& type, double x1, double y1, double x2, double y2, bool exact,
                         const Instance* skip) {
  return first_of(query(type, skip, true, [&](Instance& i) { return hit_segment(i, x1, y1, x2, y2, exact); }));
}

Instance* instance_place(const Instance& self, double x, double y, const ObjectType& type) {
  // The asker is passed as the one to skip, or it could meet itself at the tried position.
  return first_of(query(type, &self, true, [&](Instance& i) { return hit_instance(self, x, y, i); }));
}

std::vector<Instance*> instance_place_list(const Instance& self, double x, double y, const ObjectType& type) {
  return query(type, &self, false, [&](Instance& i) { return hit_instance(self, x, y, i); });
}

bool place_meeting(const Instance& self, double x, double y, const ObjectType& type) {
  return instance_place(self, x, y, type) != nullptr;
}

}  // namespace plat
