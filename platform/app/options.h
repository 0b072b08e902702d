#pragma once
// The command line of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

struct AppOptions {
  bool headless = false;
  std::string data_dir;
  std::optional<std::uint64_t> seed;
  std::optional<std::uint64_t> frames;
  std::optional<std::pair<int, int>> display;
  std::string device_language;
  std::string settings;
  std::string script;
  std::vector<std::pair<std::uint64_t, std::string>> states;       // frame, path
  std::vector<std::pair<std::uint64_t, std::string>> screenshots;  // frame, path
  std::string debug_log;
  std::string analytics_log;
  // Developer builds only: parameters the game reads itself (--dev-descriptor PATH).
  std::vector<std::string> start_parameters;
};

// Parses argv[1..]; false with a message naming the bad flag.
bool parse_options(const std::vector<std::string>& args, AppOptions& out, std::string& error);
std::string usage();

}  // namespace plat
