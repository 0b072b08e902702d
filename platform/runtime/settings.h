#pragma once
// Platform settings: an ini file of sections and keys (see the README), read once at start.
#include <memory>
#include <string>

namespace plat {

class Settings {
 public:
  Settings();
  ~Settings();
  // Takes the text of an ini file; false when it cannot be parsed (the defaults then stand).
  bool load_text(const std::string& text);
  std::string text(const std::string& section, const std::string& key, const std::string& fallback = "") const;
  // A value that is not a number reads as the fallback.
  double number(const std::string& section, const std::string& key, double fallback) const;
  void set(const std::string& section, const std::string& key, const std::string& value);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
