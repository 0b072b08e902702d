#pragma once
// The game's one random generator.
#include <cstdint>
#include <random>
#include <vector>

namespace plat {

class Random {
 public:
  void seed(std::uint64_t s) { gen_.seed(s); }
  // Whole number in [lo, hi], both included.
  long long irandom_range(long long lo, long long hi);
  long long irandom(long long n) { return irandom_range(0, n); }
  // Real in [0, n).
  double random(double n);
  // Real in [lo, hi).
  double random_range(double lo, double hi);
  template <class T>
  const T& choose(const std::vector<T>& v) {
    return v[static_cast<size_t>(irandom_range(0, static_cast<long long>(v.size()) - 1))];
  }
  template <class T>
  void shuffle(std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i) {
      size_t j = static_cast<size_t>(irandom_range(0, static_cast<long long>(i) - 1));
      std::swap(v[i - 1], v[j]);
    }
  }

 private:
  std::mt19937_64 gen_{12345};
};

}  // namespace plat
