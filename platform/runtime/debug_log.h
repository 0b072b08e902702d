#pragma once
// The debug-line log: one line per call, exactly as the game writes it.
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

class DebugLog {
 public:
  ~DebugLog();
  // Appends every line to the file at `path` (truncated first); false when it cannot open.
  bool open(const std::string& path);
  // Keeps every line in memory too (tests read them).
  void capture(bool on) { capture_ = on; }
  // Also echoes lines to standard error.
  void echo(bool on) { echo_ = on; }
  void line(const std::string& text);
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  std::FILE* file_ = nullptr;
  bool capture_ = false;
  bool echo_ = false;
  std::vector<std::string> lines_;
};

}  // namespace plat
