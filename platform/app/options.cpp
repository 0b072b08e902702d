/*
 * Turns the argument list into AppOptions, one flag at a time from left to right. Small parsers
 * check the number, frame-and-path, size and language forms, and parse_options words the error for
 * the flag that failed. It stops at the first bad argument, so after a false return the options
 * may be partly filled.
 */
#include "platform/app/options.h"

#include <cerrno>
#include <cstdlib>

namespace plat {

namespace {

// A sign is refused here because strtoull would accept "-1" and wrap it to a huge number. errno is
// cleared first since strtoull sets it on overflow but does not reset it; text left at end, as in
// "12x", also fails.
bool parse_u64(const std::string& s, std::uint64_t& out) {
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno || !end || *end) return false;
  out = v;
  return true;
}

// Splits at the first colon, so the path may hold more of them: "30:a:b" gives frame 30 and path
// "a:b". An empty path is refused.
bool parse_frame_path(const std::string& s, std::pair<std::uint64_t, std::string>& out) {
  auto colon = s.find(':');
  if (colon == std::string::npos || colon + 1 >= s.size()) return false;
  std::uint64_t f = 0;
  if (!parse_u64(s.substr(0, colon), f)) return false;
  out = {f, s.substr(colon + 1)};
  return true;
}

bool parse_size(const std::string& s, std::pair<int, int>& out) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  std::uint64_t w = 0, h = 0;
  if (!parse_u64(s.substr(0, x), w) || !parse_u64(s.substr(x + 1), h)) return false;
  // The limit is tested on the 64-bit values, before the casts, so a huge number cannot turn into
  // a small int.
  if (w > 16384 || h > 16384) return false;
  out = {static_cast<int>(w), static_cast<int>(h)};
  return true;
}

bool valid_language(const std::string& s) {
  if (s.size() != 2) return false;
  for (char c : s) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

}  // namespace

std::string usage() {
  return "usage: colours [--headless] [--data-dir DIR] [--seed N] [--frames N] [--display WxH]\n"
         "               [--device-language CODE] [--settings FILE] [--script FILE]\n"
         "               [--state FRAME:PATH]... [--screenshot FRAME:PATH]...\n"
         "               [--debug-log PATH] [--analytics-log PATH]\n";
}

bool parse_options(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like: "--script --headless" names a script called
    // "--headless". Moving i on makes the loop skip the value, while a still refers to the flag.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = "missing value after " + a;
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--data-dir") {
      if (!value(out.data_dir)) return false;
      // run_app reads an empty data_dir as "use the default", so an empty value given on purpose
      // must not get through.
      if (out.data_dir.empty()) {
        error = "--data-dir needs a folder";
        return false;
      }
    } else if (a == "--seed" || a == "--frames") {
      if (!value(v)) return false;
      std::uint64_t n = 0;
      if (!parse_u64(v, n)) {
        error = a + " takes a whole number, not '" + v + "'";
        return false;
      }
      (a == "--seed" ? out.seed : out.frames) = n;
    } else if (a == "--display") {
      if (!value(v)) return false;
      std::pair<int, int> wh;
      if (!parse_size(v, wh)) {
        error = "--display takes WIDTHxHEIGHT, not '" + v + "'";
        return false;
      }
      out.display = wh;
    } else if (a == "--device-language") {
      if (!value(v)) return false;
      if (!valid_language(v)) {
        error = "--device-language takes two lower-case letters, not '" + v + "'";
        return false;
      }
      out.device_language = v;
    } else if (a == "--settings") {
      if (!value(out.settings)) return false;
    } else if (a == "--script") {
      if (!value(out.script)) return false;
    } else if (a == "--state" || a == "--screenshot") {
      if (!value(v)) return false;
      std::pair<std::uint64_t, std::string> fp;
      if (!parse_frame_path(v, fp)) {
        error = a + " takes FRAME:PATH, not '" + v + "'";
        return false;
      }
      (a == "--state" ? out.states : out.screenshots).push_back(fp);
    } else if (a == "--debug-log") {
      if (!value(out.debug_log)) return false;
    } else if (a == "--analytics-log") {
      if (!value(out.analytics_log)) return false;
#ifdef COLOURS_DEV_BUILD
    } else if (a == "--dev-descriptor") {
      if (!value(v)) return false;
      // The flag is passed on with its value, and a repeated flag replaces the earlier pair.
      // Without COLOURS_DEV_BUILD the flag ends up as unknown below.
      out.start_parameters = {a, v};
#endif
    } else {
      error = "unknown flag '" + a + "'";
      return false;
    }
  }
  return true;
}

}  // namespace plat
