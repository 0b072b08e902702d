#pragma once
// Shared set-up of the analytics tests: a game with the room list and nothing else,
// the analytics log read back as events, and launches that carry the data folder on.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/game.h"
#include "shell/globals.h"
#include "tests/support/test_game.h"

namespace test {

struct Event {
  std::string event;
  std::optional<std::string> json;
  bool operator==(const Event&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << e.event << " " << (e.json ? *e.json : "null");
}

inline std::vector<Event> events(const TestGame& g) {
  std::vector<Event> out;
  for (const std::string& line : g.analytics_lines()) {
    nlohmann::json j = nlohmann::json::parse(line);
    out.push_back({j.at("event").get<std::string>(),
                   j.at("json").is_null() ? std::nullopt : std::optional<std::string>(j.at("json").get<std::string>())});
  }
  return out;
}

// Events of one folder only.
inline std::vector<Event> events_of(const TestGame& g, const std::string& folder) {
  std::vector<Event> out;
  for (const Event& e : events(g)) {
    if (e.event == folder) out.push_back(e);
  }
  return out;
}

inline Event ev(const std::string& folder) { return {folder, std::nullopt}; }
inline Event ev(const std::string& folder, const std::string& json) { return {folder, json}; }

// Every file of a data folder, to start the next launch with.
inline std::vector<std::pair<std::string, std::string>> data_files(const TestGame& g) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& entry : fs::recursive_directory_iterator(g.data_dir())) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), g.data_dir()).string();
    if (name == "analytics.jsonl") continue;  // each launch reads its own reports
    out.emplace_back(name, g.read_file(name));
  }
  return out;
}

// A game with every room declared and none started.
inline std::unique_ptr<TestGame> bare_game(std::vector<std::pair<std::string, std::string>> files = {},
                                           const std::string& platform_ini = "") {
  TestGameOptions o = bare_options();
  o.files = std::move(files);
  o.platform_ini = platform_ini;
  auto g = std::make_unique<TestGame>(o);
  declare_rooms(g->engine());
  return g;
}

inline void allow(const std::vector<std::string>& folders) { shell_globals().allowed_metrica_folders = folders; }

// Changes room and runs the frame in which the change takes effect.
inline void go(TestGame& g, const std::string& room) {
  g.engine().room_goto(room);
  g.step();
}

}  // namespace test
