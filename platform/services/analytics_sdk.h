#pragma once
// The analytics SDK, desktop form. Every report is appended as one JSON object per
// line to the analytics log: {"event":NAME,"json":TEXT} where TEXT is the parameter
// text or null. The log is the run's --analytics-log path, else "analytics.jsonl" in
// the data folder. When the platform setting [analytics] collector holds an http(s)
// address, each line is also posted there from a worker thread; the queue holds at
// most kQueueLimit lines, and a line that does not fit or fails to send is dropped.
//
// Reached as eng().global<plat::AnalyticsSdk>(); frame-thread calls only.
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace plat {

class AnalyticsSdk {
 public:
  static constexpr std::size_t kQueueLimit = 256;  // lines waiting for the collector

  AnalyticsSdk() = default;
  ~AnalyticsSdk();
  AnalyticsSdk(const AnalyticsSdk&) = delete;
  AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

  // Opens the log and starts the collector; a second call does nothing. A report
  // made before start() starts the SDK first, so no event is lost.
  void start();
  bool started() const { return started_; }

  // A plain event.
  void report(const std::string& name);
  // An event with its parameters as JSON text.
  void report(const std::string& name, const std::string& json);

  // The log's path, once started.
  const std::string& log_path() const { return log_path_; }
  // Lines dropped because the collector's queue was full (for diagnostics).
  std::size_t dropped() const;

 private:
  void write(const std::string& name, const std::optional<std::string>& json);
  void collector_loop();

  bool started_ = false;
  std::string log_path_;
  std::FILE* log_ = nullptr;

  std::string collector_;
  std::thread worker_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> queue_;
  std::size_t dropped_ = 0;
  bool stopping_ = false;
  std::atomic<bool> abort_{false};
};

}  // namespace plat
