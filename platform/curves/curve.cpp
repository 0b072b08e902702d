/*
 * Reads a curve document into channels and computes their values. Curve::from_json checks each
 * channel before building it, and the checks on x carry weight later: value() finds its segment by
 * binary search, which needs points in ascending order. The CurveChannel constructor works out the
 * tangents of a smooth channel once, so each later value() call only finds the segment and blends
 * its two ends.
 */
#include "platform/curves/curve.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

bool fail(std::string* why, const std::string& what) {
  if (why) *why = what;
  return false;
}

// Fritsch-Carlson tangents: a cubic through the points that stays between neighbours,
// so a height curve never dips below the ground it was drawn on.
std::vector<double> monotone_slopes(const std::vector<CurveChannel::Point>& p) {
  const size_t n = p.size();
  std::vector<double> m(n, 0.0);
  // Also keeps n - 1 below from wrapping round when there are no points.
  if (n < 2) return m;
  std::vector<double> d(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) {
    const double dx = p[i + 1].x - p[i].x;
    // Two points with the same x form a jump; its slope counts as 0 instead of dividing by zero.
    d[i] = dx > 0 ? (p[i + 1].y - p[i].y) / dx : 0.0;
  }
  m[0] = d[0];
  m[n - 1] = d[n - 2];
  // Where the slope changes sign or is flat on one side, the point is a peak, a valley or a shelf,
  // and a level tangent keeps the curve from passing it. Slopes 2 and -1 give 0; slopes 2 and 4
  // give 3.
  for (size_t i = 1; i + 1 < n; ++i) m[i] = d[i - 1] * d[i] <= 0 ? 0.0 : (d[i - 1] + d[i]) / 2;
  for (size_t i = 0; i + 1 < n; ++i) {
    // Both ends of a flat segment go level so it stays flat, and the divisions below never see a
    // zero slope.
    if (d[i] == 0) {
      m[i] = m[i + 1] = 0;
      continue;
    }
    const double a = m[i] / d[i], b = m[i + 1] / d[i];
    const double s = a * a + b * b;
    // Tangents too steep for the segment are scaled back together. With d = 1 and tangents 4 and
    // 3, s is 25 and k is 0.6, which leaves 2.4 and 1.8.
    if (s > 9) {
      const double k = 3 / std::sqrt(s);
      m[i] = k * a * d[i];
      m[i + 1] = k * b * d[i];
    }
  }
  return m;
}

}  // namespace

CurveChannel::CurveChannel(std::string name, std::vector<Point> points, bool smooth)
    : name_(std::move(name)), points_(std::move(points)), smooth_(smooth) {
  // Reads the member, since the parameter has already been moved from.
  if (smooth_) slopes_ = monotone_slopes(points_);
}

double CurveChannel::value(double t) const {
  if (points_.empty()) return 0;
  if (!(t > 0)) t = 0;  // NaN too
  if (t > 1) t = 1;
  // These two returns leave t strictly between the first and last x, so the search below has a
  // point on either side. A single point is answered here too.
  if (t <= points_.front().x) return points_.front().y;
  if (t >= points_.back().x) return points_.back().y;
  // The first point beyond t; points with one x make a jump, taken at its far side.
  auto it = std::upper_bound(points_.begin(), points_.end(), t, [](double v, const Point& p) { return v < p.x; });
  const size_t i = static_cast<size_t>(it - points_.begin()) - 1;
  const Point& a = points_[i];
  const Point& b = points_[i + 1];
  const double h = b.x - a.x;
  if (h <= 0) return b.y;
  // Position within the segment, 0 to 1. From (0.2, 10) to (0.6, 30), t = 0.3 gives s = 0.25 and a
  // straight value of 15.
  const double s = (t - a.x) / h;
  if (!smooth_) return a.y + (b.y - a.y) * s;
  const double s2 = s * s, s3 = s2 * s;
  // Cubic Hermite form; the tangents are per unit of x, so h converts them to per unit of s.
  return (2 * s3 - 3 * s2 + 1) * a.y + (s3 - 2 * s2 + s) * h * slopes_[i] + (-2 * s3 + 3 * s2) * b.y +
         (s3 - s2) * h * slopes_[i + 1];
}

std::optional<Curve> Curve::from_json(const nlohmann::ordered_json& doc, std::string* why) {
  auto broken = [why](const std::string& what) -> std::optional<Curve> {
    fail(why, what);
    return std::nullopt;
  };
  if (!doc.is_object()) return broken("not a JSON object");
  auto list = doc.find("channels");
  if (list == doc.end() || !list->is_array() || list->empty()) return broken("\"channels\" is not a list of channels");
  if (list->size() > kMaxChannels) return broken("more than " + std::to_string(kMaxChannels) + " channels");
  Curve out;
  for (size_t c = 0; c < list->size(); ++c) {
    const auto& ch = (*list)[c];
    const std::string where = "channel " + std::to_string(c) + ": ";
    if (!ch.is_object()) return broken(where + "not an object");
    std::string name;
    if (auto n = ch.find("name"); n != ch.end()) {
      if (!n->is_string()) return broken(where + "\"name\" is not a text");
      name = n->get<std::string>();
      // Compares with the channels accepted so far. Unnamed channels may repeat, as they are
      // reached by index only.
      if (!name.empty() && out.channel_index(name) >= 0) return broken(where + "\"" + name + "\" named twice");
    }
    bool smooth = false;
    if (auto ty = ch.find("type"); ty != ch.end()) {
      if (!ty->is_string() || (*ty != "linear" && *ty != "smooth"))
        return broken(where + "\"type\" is \"linear\" or \"smooth\"");
      smooth = *ty == "smooth";
    }
    auto pts = ch.find("points");
    if (pts == ch.end() || !pts->is_array() || pts->empty()) return broken(where + "\"points\" is not a list of points");
    if (pts->size() > kMaxPoints) return broken(where + "more than " + std::to_string(kMaxPoints) + " points");
    std::vector<CurveChannel::Point> points;
    points.reserve(pts->size());
    for (const auto& p : *pts) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        return broken(where + "a point is [x, y], two numbers");
      const double x = p[0].get<double>(), y = p[1].get<double>();
      if (!std::isfinite(x) || !std::isfinite(y) || x < 0 || x > 1)
        return broken(where + "a point's x lies from 0 to 1 and its y is a finite number");
      // An equal x is allowed, as that is how a jump is written.
      if (!points.empty() && x < points.back().x) return broken(where + "the points' x must not go back");
      points.push_back({x, y});
    }
    out.channels_.emplace_back(std::move(name), std::move(points), smooth);
  }
  return out;
}

CurveChannel Curve::channel(int index) const {
  if (index < 0 || index >= channel_count()) return {};
  return channels_[static_cast<size_t>(index)];
}

// An unknown name becomes index -1, which the overload above answers with an empty channel.
CurveChannel Curve::channel(std::string_view name) const { return channel(channel_index(name)); }

int Curve::channel_index(std::string_view name) const {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (!name.empty() && channels_[i].name() == name) return static_cast<int>(i);
  return -1;
}

double Curve::value(int channel, double t) const {
  if (channel < 0 || channel >= channel_count()) return 0;
  return channels_[static_cast<size_t>(channel)].value(t);
}

}  // namespace plat
