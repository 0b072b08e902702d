/*
 * Looks colours up in a fixed table and samples curves by repeated blending of neighbouring
 * points; neither function keeps state between calls.
 */
#include "action_games/shared_palette.h"

#include <array>
#include <cmath>

namespace {

constexpr std::array<int, 11> kValues{205055,   52353,  313599, 15486017, 8609023, 12400562,
                                      16777215, 131586, 278412, 301055,   9013645};

}  // namespace

int getColor(int index) {
  if (index < 0 || index >= static_cast<int>(kValues.size())) return 0;
  return kValues[static_cast<size_t>(index)];
}

std::vector<CurvePoint> bezier(const std::vector<CurvePoint>& points, double step) {
  // Written as a negation so that a NaN step is caught too; a zero step would never end the loop.
  if (points.empty() || !(step > 0)) return points;
  std::vector<CurvePoint> out;
  std::vector<CurvePoint> work;
  for (double t = 0; t <= 1; t += step) {
    work = points;
    // Each pass blends neighbours in place, leaving one point fewer. Flooring is not symmetric: at
    // t = 0.25, 0 to 10 gives 2, but 10 to 0 gives 7.
    for (size_t n = work.size(); n > 1; --n) {
      for (size_t i = 0; i + 1 < n; ++i) {
        work[i].x = work[i].x + std::floor((work[i + 1].x - work[i].x) * t);
        work[i].y = work[i].y + std::floor((work[i + 1].y - work[i].y) * t);
      }
    }
    out.push_back(work[0]);
  }
  return out;
}
