#pragma once
// The remote-configuration service, desktop form.
//
// start() takes the defaults text, "key;value;key;value" (no ";" at the end), and
// fetches once from the platform setting [remote_config] source: an http(s) address
// (libcurl on a worker thread, kTimeoutMs, at most kMaxBody bytes) or the path of a
// JSON file. The source must hold a JSON object of key to value: a string is the
// key's text, a number its number and its text, any other value its JSON text. Any
// other body, or one nested deeper than kMaxDepth, is a failed fetch. No source is a
// failed fetch too.
//
// Reads give the values of the last good fetch, else the defaults. The last good
// fetch is kept in the data folder (kKeptFile) and serves the next launch until that
// launch's own fetch answers. The answer reaches the game inside the frame loop as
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

namespace plat {

class RemoteConfig {
 public:
  static constexpr long kTimeoutMs = 10000;
  static constexpr std::size_t kMaxBody = 256 * 1024;
  static constexpr int kMaxDepth = 64;  // arrays and objects inside one another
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
  static std::optional<Entries> parse_body(const std::string& body);
  void fetch_file(const std::string& path);
  void drain();  // frame thread: takes a finished fetch and answers it
  void answer(const Outcome& out);

  bool started_ = false;
  Entries defaults_;
  std::optional<Entries> fetched_;  // the kept or the newly fetched values

  std::thread worker_;
  std::mutex mutex_;
  std::optional<Outcome> done_;  // written by the worker, taken by drain()
  std::atomic<bool> abort_{false};
};

// The strict reading of a number: the whole text (blanks around it allowed) is one
// finite number; nothing otherwise.
std::optional<double> strict_number(const std::string& text);

}  // namespace plat
