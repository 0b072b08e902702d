// The road's noise: pure, seeded, bounded.
#include "action_games/race/race_noise.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Calls the road's noise functions directly, with no game booted. Lattice point 0 must ignore the
// seed, while other heights must repeat for one seed and differ between seeds. The last test pins
// the range of the raw noise and the ends and middle of the smoothing curve, on which the value
// noise at a lattice point depends.
TEST(RaceNoise, LatticeZeroIsTheSameForEverySeed) {
  const double expected = 1 - 1376312589.0 / 1073741824.0;
  for (std::uint64_t seed : {0ull, 1ull, 7ull, 123456789ull, 99999999999ull}) {
    SCOPED_TRACE(seed);
    EXPECT_DOUBLE_EQ(noise(0, seed), expected);
    EXPECT_NEAR(race_height(0, seed), 185.22, 0.01);
  }
  EXPECT_NEAR(expected, -0.2818, 1e-4);
}

TEST(RaceNoise, HeightsStayOnTheRoadAndRepeatForTheSameSeed) {
  for (std::uint64_t seed : {3ull, 4242424242ull, 99999999999ull}) {
    SCOPED_TRACE(seed);
    // The limits start inverted so that the first height replaces both.
    double lo = 1e9, hi = -1e9;
    for (std::uint64_t g = 0; g <= 100000; ++g) {
      const double h = race_height(g, seed);
      lo = std::min(lo, h);
      hi = std::max(hi, h);
    }
    EXPECT_GE(lo, 25);
    EXPECT_LE(hi, 275);
    EXPECT_GT(hi - lo, 100) << "the road has hills";
    for (std::uint64_t g : {1ull, 57ull, 99999ull}) EXPECT_EQ(race_height(g, seed), race_height(g, seed));
  }
  // Without this, a height that ignored its seed would still pass the repeat check.
  EXPECT_NE(race_height(17, 3), race_height(17, 4));
}

TEST(RaceNoise, NoiseIsWithinItsRangeAndTheCurveIsFlatAtItsEnds) {
  for (std::uint64_t x = 0; x < 5000; ++x) {
    const double n = noise(x, 987654321);
    ASSERT_GT(n, -1);
    ASSERT_LE(n, 1);
  }
  EXPECT_EQ(qcurve(0), 0);
  EXPECT_DOUBLE_EQ(qcurve(0.5), 0.5);
  EXPECT_DOUBLE_EQ(qcurve(1), 1);
  // On the lattice the value noise is the lattice noise itself, mapped onto [b,
  // a].
  EXPECT_DOUBLE_EQ(nx_noise(30, 15, 100, 200, 5), 200 + (100 - 200) * (noise(2, 5) + 1) / 2);
}

}  // namespace
