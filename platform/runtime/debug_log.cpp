/*
 * Sends each debug line to up to three places, a file, standard error and memory, flushing the
 * file every time so earlier lines survive a crash.
 */
#include "platform/runtime/debug_log.h"

namespace plat {

DebugLog::~DebugLog() {
  if (file_) std::fclose(file_);
}

bool DebugLog::open(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void DebugLog::line(const std::string& text) {
  if (file_) {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
  }
  if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
  if (capture_) lines_.push_back(text);
}

}  // namespace plat
