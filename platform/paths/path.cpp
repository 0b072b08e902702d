/*
 * Turns a list of control points into a polyline that can be read by distance, and keeps paths in
 * a per-engine store under integer handles. Edits only change the points or flags and set dirty_;
 * the next read goes through samples(), which rebuilds the polyline with a running distance at
 * each sample. sample_at() then searches those distances, so equal steps of t cover equal lengths,
 * however unevenly the points are spaced.
 */
#include "platform/paths/path.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/runtime/engine.h"

namespace plat {

namespace {

struct PathStore {
  std::map<int, std::unique_ptr<Path>> paths;
  int next = 1;
};

PathStore& store() { return eng().global<PathStore>(); }

// Uniform Catmull-Rom between p1 and p2 at u in 0..1.
double catmull(double p0, double p1, double p2, double p3, double u) {
  const double u2 = u * u, u3 = u2 * u;
  return 0.5 * (2 * p1 + (p2 - p0) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * u2 + (3 * p1 - p0 - 3 * p2 + p3) * u3);
}

}  // namespace

void Path::set_closed(bool on) {
  closed_ = on;
  dirty_ = true;
}

void Path::set_smooth(bool on) {
  smooth_ = on;
  dirty_ = true;
}

void Path::add_point(double x, double y, double speed) {
  points_.push_back({x, y, speed});
  dirty_ = true;
}

PathPoint Path::point(int n) const {
  if (n < 0 || n >= count()) return {};
  return points_[static_cast<size_t>(n)];
}

void Path::delete_after(int n) {
  // With five points, n = 1 keeps two. The size test matters because resize() with a larger count
  // would append default points at (0, 0).
  const size_t keep = n < 0 ? 0 : static_cast<size_t>(n) + 1;
  if (keep < points_.size()) points_.resize(keep);
  dirty_ = true;
}

void Path::append(const Path& other) {
  const std::vector<PathPoint> add = other.points_;  // the same path may be appended to itself
  points_.insert(points_.end(), add.begin(), add.end());
  dirty_ = true;
}

void Path::clear() {
  points_.clear();
  dirty_ = true;
}

// Const but it fills the mutable cache, so even reads change state. The returned reference keeps
// its address, while its contents are replaced by the first read after an edit.
const std::vector<Path::Sample>& Path::samples() const {
  if (!dirty_) return samples_;
  dirty_ = false;
  samples_.clear();
  const int n = count();
  if (n == 0) return samples_;
  // Four points give four spans when closed and three when open; a single open point gives none,
  // leaving just the sample pushed below.
  const int spans = closed_ ? n : n - 1;
  // The curve needs a neighbour on both sides of a span. A closed path wraps, so index -1 is the
  // last point; an open one repeats its end point.
  auto pt = [&](int i) -> const PathPoint& {
    if (closed_) return points_[static_cast<size_t>(((i % n) + n) % n)];
    return points_[static_cast<size_t>(std::clamp(i, 0, n - 1))];
  };
  auto push = [&](double x, double y, double s) {
    double at = 0;
    if (!samples_.empty()) {
      const Sample& b = samples_.back();
      at = b.at + std::hypot(x - b.x, y - b.y);
    }
    samples_.push_back({x, y, s, at});
  };
  push(points_[0].x, points_[0].y, points_[0].speed);
  for (int i = 0; i < spans; ++i) {
    const PathPoint &p0 = pt(i - 1), &p1 = pt(i), &p2 = pt(i + 1), &p3 = pt(i + 2);
    const int pieces = smooth_ ? kPrecision : 1;
    for (int k = 1; k <= pieces; ++k) {
      const double u = static_cast<double>(k) / pieces;
      const double s = p1.speed + (p2.speed - p1.speed) * u;
      if (smooth_ && k < pieces) {
        push(catmull(p0.x, p1.x, p2.x, p3.x, u), catmull(p0.y, p1.y, p2.y, p3.y, u), s);
      } else {
        // The last piece uses the control point itself, so a smooth path meets its points without
        // rounding error.
        push(p2.x, p2.y, s);
      }
    }
  }
  return samples_;
}

Path::Sample Path::sample_at(double t) const {
  const std::vector<Sample>& s = samples();
  if (s.empty()) return {0, 0, 100, 0};
  const double total = s.back().at;
  // One sample, or points that all coincide, leave no length to divide along.
  if (s.size() == 1 || total <= 0) return s.front();
  const double d = std::clamp(t, 0.0, 1.0) * total;
  // Finds the first sample at or beyond d. With samples at 0, 30 and 100, t = 0.5 gives d = 50, so
  // a is at 30, b at 100 and f = 20 / 70.
  auto it = std::lower_bound(s.begin(), s.end(), d, [](const Sample& a, double v) { return a.at < v; });
  if (it == s.begin()) return s.front();
  if (it == s.end()) return s.back();
  const Sample& b = *it;
  const Sample& a = *(it - 1);
  const double span = b.at - a.at;
  const double f = span > 0 ? (d - a.at) / span : 0;
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.speed + (b.speed - a.speed) * f, d};
}

double Path::x_at(double t) const { return sample_at(t).x; }
double Path::y_at(double t) const { return sample_at(t).y; }
double Path::speed_at(double t) const { return sample_at(t).speed; }

double Path::length() const {
  const std::vector<Sample>& s = samples();
  return s.empty() ? 0 : s.back().at;
}

int path_add() {
  PathStore& st = store();
  const int id = st.next++;
  st.paths[id] = std::make_unique<Path>();
  return id;
}

bool path_exists(int path) { return path_get(path) != nullptr; }

Path* path_get(int path) {
  PathStore& st = store();
  auto it = st.paths.find(path);
  return it == st.paths.end() ? nullptr : it->second.get();
}

void path_free(int path) {
  if (!has_engine()) return;
  if (PathStore* st = eng().find_global<PathStore>()) st->paths.erase(path);
}

}  // namespace plat
