#pragma once
// The remote-configuration service, desktop form.
//
// start() takes the defaults text, "key;value;key;value" (no ";" at the end), and
// fetches once from the platform setting [remote_config] source: an http(s) address
// (libcurl on a worker thread, kTimeoutMs, at most kMaxBody bytes) or the path of a
// JSON file. The source must hold a JSON object of key to value: a string is the
// key's text, a number its number and its text, any other value its JSON text. Any
// other body, or one beyond the JSON reader's bounds, is a failed fetch. No source is
// a failed fetch too.
//
// Reads give the values of the last good fetch, else the defaults. A good fetch that
// the game has applied (applied()) is kept in the data folder (kKeptFile) and serves
// the next launch until that launch's own fetch answers; kept values that cannot be
// read or applied are removed and the defaults stand. The answer reaches the game inside the frame loop as
// the asynchronous event kind kAsyncKind with "id" = "remote_config" and "fetch"
// 1 (new values in force) or 0 (failed; the values in force stay).
//
// Reached as eng().global<plat::RemoteConfig>(); frame-thread calls only.
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/files/json_file.h"

namespace plat {

class RemoteConfig {
 public:
  static constexpr long kTimeoutMs = 10000;
  static constexpr std::size_t kMaxBody = 256 * 1024;
  static constexpr const char* kKeptFile = "remote_config_kept.json";
  static constexpr const char* kAsyncKind = "remote_config";

  RemoteConfig() = default;
  ~RemoteConfig();
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  // `mode` is accepted for the callers' sake; the desktop form always fetches at start.
  // A second call does nothing.
  void start(const std::string& defaults, int mode);
  bool started() const { return started_; }

  // The key's text; "" when neither a fetch nor the defaults hold the key.
  std::string text(const std::string& key) const;
  // The key's number; nothing when the key is missing or its value is not a number.
  std::optional<double> number(const std::string& key) const;

  // The game has applied the values in force: values fetched in this run are kept.
  void applied();
  // The game could not apply the values in force. Fetched values are not kept; kept
  // values are removed and the defaults take their place (true: read them again).
  bool apply_failed(const std::string& why);

 private:
  struct Entry {
    std::string text;
    std::optional<double> number;
  };
  using Entries = std::map<std::string, Entry>;
  struct Outcome {
    bool ok = false;
    std::string body;
    std::string error;
  };

  const Entry* find(const std::string& key) const;
  static std::optional<Entries> parse_body(const std::string& body, std::string* why, Json* parsed = nullptr);
  void drop_kept(const std::string& why);
  void fetch_file(const std::string& path);
  void drain();  // frame thread: takes a finished fetch and answers it
  void answer(const Outcome& out);

  bool started_ = false;
  Entries defaults_;
  std::optional<Entries> fetched_;  // the kept or the newly fetched values
  bool from_kept_ = false;          // fetched_ came from the kept file
  std::optional<Json> to_keep_;     // fetched, waiting for the game's apply

  std::thread worker_;
  std::mutex mutex_;
  std::optional<Outcome> done_;  // written by the worker, taken by drain()
  std::atomic<bool> abort_{false};
};

// The strict reading of a number: the whole text (blanks around it allowed) is one
// finite number; nothing otherwise.
std::optional<double> strict_number(const std::string& text);

}  // namespace plat
