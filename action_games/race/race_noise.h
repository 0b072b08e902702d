#pragma once
// The noise that shapes the race road: pure functions of a lattice step and a
// seed, worked in unsigned 64-bit arithmetic with wrap-around, so a seed always
// gives the same road.
#include <cstdint>

// Integer hash noise of lattice index x: a value in (-1, 1].
double noise(std::uint64_t x, std::uint64_t seed);
// 6t^5 - 15t^4 + 10t^3: 0 at 0, 1 at 1, flat at both ends.
double qcurve(double t);
// Value noise between lattice points of `period` steps, mapped so -1 gives b
// and 1 gives a.
double nx_noise(std::uint64_t x, std::uint64_t period, double a, double b, std::uint64_t seed);
// The road's surface height at lattice step g (one step is 96 units of road):
// 25 to 275.
double race_height(std::uint64_t g, std::uint64_t seed);
