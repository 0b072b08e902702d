#pragma once
// Paths: point lists followed by instances (path_follow.h) and filled by the planner
// (potential.h). Units are room units; a point's speed factor is in percent of the
// speed the path is followed at (100 when not given).
//
// A straight path runs along its points; a smooth one is a curve through its points
// (8 pieces per span). A closed path also runs from its last point back to the first.
// Positions along a path are fractions of its length, 0 at the first point, 1 at the end.
#include <vector>

namespace plat {

struct PathPoint {
  double x = 0, y = 0;
  double speed = 100;  // percent
};

class Path {
 public:
  static constexpr int kPrecision = 8;  // curve pieces per span of a smooth path

  void set_closed(bool on);
  void set_smooth(bool on);
  bool closed() const { return closed_; }
  bool smooth() const { return smooth_; }

  void add_point(double x, double y, double speed = 100);
  int count() const { return static_cast<int>(points_.size()); }
  // Point n; a point out of range reads as (0, 0) at 100.
  PathPoint point(int n) const;
  // Keeps points 0..n and drops the rest (n < 0 empties the path).
  void delete_after(int n);
  // Adds the other path's points after this one's last.
  void append(const Path& other);
  void clear();

  // At a fraction of the length (clamped to 0..1); (0, 0) and 100 for an empty path.
  double x_at(double t) const;
  double y_at(double t) const;
  double speed_at(double t) const;
  double length() const;

 private:
  struct Sample {
    double x, y, speed, at;  // `at`: distance from the start
  };
  const std::vector<Sample>& samples() const;
  Sample sample_at(double t) const;

  std::vector<PathPoint> points_;
  bool closed_ = false, smooth_ = false;
  mutable std::vector<Sample> samples_;
  mutable bool dirty_ = true;
};

// Paths by handle in the running engine: handles are never 0 and never reused; -1 is none.
int path_add();
bool path_exists(int path);
Path* path_get(int path);  // nullptr when freed or never made
void path_free(int path);

}  // namespace plat
