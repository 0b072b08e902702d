/*
 * Writes each report to a local log on the calling thread, then hands the same line to a worker
 * that posts it to the collector. The queue, its drop count and the stop flag are shared under one
 * mutex; the log file is touched by the caller's side alone. Without a valid collector address no
 * worker exists and reporting ends at the log.
 */
#include "platform/services/analytics_sdk.h"

#include <filesystem>

#include "platform/files/json_file.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"
#include "platform/runtime/settings.h"
#include "platform/services/http.h"

namespace plat {

AnalyticsSdk::~AnalyticsSdk() {
  if (worker_.joinable()) {
    {
      // The flag changes under the mutex so the worker cannot miss the wake-up between testing its
      // condition and going to sleep. abort_ then cuts short a post already running, which keeps
      // join() from waiting out its time-out. Lines still queued are discarded.
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    abort_ = true;
    wake_.notify_all();
    worker_.join();
  }
  if (log_) std::fclose(log_);
}

void AnalyticsSdk::start() {
  if (started_) return;
  started_ = true;
  Engine& e = eng();
  const RunConfig& rc = e.global<RunConfig>();
  log_path_ = rc.analytics_log.empty() ? rc.data_dir + "/analytics.jsonl" : rc.analytics_log;
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(log_path_).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  log_ = std::fopen(log_path_.c_str(), "ab");
  if (!log_) e.log().line("analytics: cannot open the log " + log_path_);

  collector_ = e.global<Settings>().text("analytics", "collector", "");
  if (collector_.empty()) return;
  if (!is_http_address(collector_)) {
    e.log().line("analytics: collector is not an http(s) address: " + collector_);
    collector_.clear();
    return;
  }
  // Started last: the worker reads collector_ without a lock, so the address must not change from
  // here on.
  worker_ = std::thread([this] { collector_loop(); });
}

void AnalyticsSdk::report(const std::string& name) { write(name, std::nullopt); }

void AnalyticsSdk::report(const std::string& name, const std::string& json) { write(name, json); }

std::size_t AnalyticsSdk::dropped() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dropped_;
}

void AnalyticsSdk::write(const std::string& name, const std::optional<std::string>& json) {
  if (!started_) start();
  Json line = Json::object();
  line["event"] = name;
  line["json"] = json ? Json(*json) : Json(nullptr);
  // Texts come from the game and from outside; bytes that are not UTF-8 must not
  // stop the report, so they are replaced.
  const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (log_) {
    std::fputs(text.c_str(), log_);
    std::fputc('\n', log_);
    std::fflush(log_);
  }
  if (!worker_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // When 256 lines wait, the newest is the one dropped; it is already in the log.
    if (queue_.size() >= kQueueLimit) {
      ++dropped_;
      return;
    }
    queue_.push_back(text);
  }
  wake_.notify_one();
}

void AnalyticsSdk::collector_loop() {
  HttpLimits limits;
  limits.timeout_ms = 5000;
  limits.max_body = 64 * 1024;
  limits.abort = &abort_;
  for (;;) {
    std::string line;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      // The line is taken out under the lock but posted after its release, so a slow collector
      // does not block write().
      line = std::move(queue_.front());
      queue_.pop_front();
    }
    // A failed send is dropped: reports are best effort and never retried.
    http_post_json(collector_, line, limits);
  }
}

}  // namespace plat
