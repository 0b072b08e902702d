#pragma once
// What the birds-feeding and boats games share: the eleven-colour palette of
// the short-list order and the sampler of a Bezier curve.
#include <vector>

struct CurvePoint {
  double x = 0, y = 0;
};

// The colour value (red in the low byte) of short-list index 0 (red) to 10
// (grey); 0 (black) for any other index.
int getColor(int index);

// Samples the Bezier curve of `points` at t = 0, step, 2 step, ... while t <= 1
// (t summed in double precision, so 0.01 gives t = 0 to 0.99). Each
// interpolated coordinate is a + floor((b - a) t). An empty list comes back as
// it is.
std::vector<CurvePoint> bezier(const std::vector<CurvePoint>& points, double step = 0.05);
