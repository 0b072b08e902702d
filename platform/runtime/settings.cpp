/*
 * Keeps ini values in memory behind a private Impl, so SimpleIni stays out of the header. Numbers
 * are parsed from the stored text at each read.
 */
#include "platform/runtime/settings.h"

#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <cstdlib>

namespace plat {

struct Settings::Impl {
  CSimpleIniA ini{true, false, false};
};

Settings::Settings() : impl_(std::make_unique<Impl>()) {}
Settings::~Settings() = default;

// Parses into a scratch object first, so text that fails leaves the current values untouched.
// Success replaces everything, including values written by set().
bool Settings::load_text(const std::string& text) {
  CSimpleIniA fresh(true, false, false);
  if (fresh.LoadData(text.data(), text.size()) < 0) return false;
  impl_->ini.Reset();
  impl_->ini.LoadData(text.data(), text.size());
  return true;
}

std::string Settings::text(const std::string& section, const std::string& key, const std::string& fallback) const {
  const char* v = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
  return v ? std::string(v) : fallback;
}

double Settings::number(const std::string& section, const std::string& key, double fallback) const {
  std::string v = text(section, key, "");
  if (v.empty()) return fallback;
  char* end = nullptr;
  double d = std::strtod(v.c_str(), &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  // The whole text must be numeric apart from trailing blanks: "12 " gives 12, "12px" gives the
  // fallback.
  return (end == v.c_str() || (end && *end)) ? fallback : d;
}

void Settings::set(const std::string& section, const std::string& key, const std::string& value) {
  impl_->ini.SetValue(section.c_str(), key.c_str(), value.c_str());
}

}  // namespace plat
