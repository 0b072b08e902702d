#pragma once
// What the command line (or a test) tells the platform about this run.
#include <string>

namespace plat {

struct RunConfig {
  bool headless = false;
  std::string data_dir;         // everything the game writes
  std::string asset_dir;        // shipped, read-only assets
  std::string pack_dir;         // downloaded packs (data_dir + "/packs" unless set)
  std::string device_language;  // two lower-case letters; empty: the system locale
  std::string settings_path;    // platform settings ini, "" for none
  std::string analytics_log;    // "" for the default in the data folder
};

}  // namespace plat
