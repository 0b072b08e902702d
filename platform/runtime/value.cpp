/*
 * Converts between the variant's number, text and empty forms, and reads maps through the same
 * conversions.
 */
#include "platform/runtime/value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace plat {

std::string num_text(double v) {
  char buf[64];
  if (std::isfinite(v) && v == std::floor(v)) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
  } else {
    std::snprintf(buf, sizeof buf, "%.2f", v);
  }
  std::string s = buf;
  // Rounding can leave a signed zero: -0.001 prints as "-0.00" and becomes "0.00".
  if (s == "-0") s = "0";
  if (s == "-0.00") s = "0.00";
  return s;
}

// Reads the leading number and ignores the rest, so "12px" gives 12 and "px" gives 0.
double value_number(const Value& v) {
  if (const double* d = std::get_if<double>(&v)) return *d;
  if (const std::string* s = std::get_if<std::string>(&v)) {
    char* end = nullptr;
    double d = std::strtod(s->c_str(), &end);
    return end == s->c_str() ? 0.0 : d;
  }
  return 0.0;
}

std::string value_text(const Value& v) {
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  if (const double* d = std::get_if<double>(&v)) return num_text(*d);
  return {};
}

const Value* map_get(const ValueMap& m, const std::string& key) {
  auto it = m.find(key);
  return it == m.end() ? nullptr : &it->second;
}

std::string map_text(const ValueMap& m, const std::string& key, const std::string& fallback) {
  const Value* v = map_get(m, key);
  return v ? value_text(*v) : fallback;
}

// The fallback covers an absent key only; a key that holds an empty value or unreadable text gives
// 0.
double map_number(const ValueMap& m, const std::string& key, double fallback) {
  const Value* v = map_get(m, key);
  return v ? value_number(*v) : fallback;
}

}  // namespace plat
