#pragma once
// Animation curves: named channels, each a function from a position 0..1 to a value
// (a height, a length, an offset: whatever the caller makes of it). The file format is
// in docs/curve-format.md. Positions outside 0..1 take the end values; a missing
// channel, and every channel of a missing or broken file, evaluates to 0.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace plat {

// One channel: points (x in 0..1, ascending) joined straight or by a smooth curve that
// never overshoots its points. A value type, safe to keep after its curve is gone.
class CurveChannel {
 public:
  struct Point {
    double x = 0, y = 0;
  };
  CurveChannel() = default;
  CurveChannel(std::string name, std::vector<Point> points, bool smooth);

  const std::string& name() const { return name_; }
  bool empty() const { return points_.empty(); }
  bool smooth() const { return smooth_; }
  const std::vector<Point>& points() const { return points_; }
  // The value at t, t clamped to 0..1; 0 for an empty channel.
  double value(double t) const;

 private:
  std::string name_;
  std::vector<Point> points_;
  std::vector<double> slopes_;  // smooth channels: the tangent at each point
  bool smooth_ = false;
};

class Curve {
 public:
  // Bounds of a curve file; beyond them the file is broken.
  static constexpr std::size_t kMaxChannels = 256;
  static constexpr std::size_t kMaxPoints = 4096;

  // A curve document (docs/curve-format.md); nothing when it breaks the format, the
  // reason in `why`.
  static std::optional<Curve> from_json(const nlohmann::ordered_json& doc, std::string* why = nullptr);

  int channel_count() const { return static_cast<int>(channels_.size()); }
  // By index from 0, or by name; an empty channel when there is none.
  CurveChannel channel(int index) const;
  CurveChannel channel(std::string_view name) const;
  // -1 when no channel has that name.
  int channel_index(std::string_view name) const;
  double value(int channel, double t) const;

 private:
  std::vector<CurveChannel> channels_;
};

// A curve file read through the bounded readers. A missing or broken file gives an
// empty curve (every value 0) and one debug line "curve: <path>: <why>".
Curve load_curve(const std::string& path);

// A curve by its built-in name (listed in the asset dir's "curves.json") or by a
// path that read_path() finds (data folder, packs, shipped assets). Loaded once per
// run and kept; an unknown name gives the empty curve, with its debug line.
const Curve& find_curve(std::string_view name);

}  // namespace plat
