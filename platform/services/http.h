#pragma once
// Blocking HTTP for the services' worker threads (libcurl). Only http and https
// addresses are fetched, redirects included; nothing here runs on the frame thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace plat {

struct HttpLimits {
  long timeout_ms = 10000;            // whole transfer, connection included
  std::size_t max_body = 1 << 20;     // bytes; a longer answer fails
  const std::atomic<bool>* abort = nullptr;  // set: the transfer stops soon after
};

struct HttpResult {
  bool ok = false;   // transfer done with a 2xx status and within the limits
  long status = 0;   // HTTP status, 0 when none came
  std::string body;
  std::string error;  // why it failed, for the debug log
};

// True for an address that starts with "http://" or "https://".
bool is_http_address(const std::string& address);

HttpResult http_get(const std::string& address, const HttpLimits& limits);
// Posts `body` with the content type "application/json".
HttpResult http_post_json(const std::string& address, const std::string& body, const HttpLimits& limits);

// A download streamed into a file, for bodies of any size. There is no limit on the
// whole transfer; a connection that takes longer than connect_timeout_ms, or a body
// from which no byte comes for stall_timeout_s, fails it.
struct HttpDownload {
  long connect_timeout_ms = 15000;
  long stall_timeout_s = 30;
  const std::atomic<bool>* abort = nullptr;  // set: the transfer stops soon after
  // On the worker: (total, received) bytes; total is 0 while the length is unknown.
  std::function<void(std::uint64_t total, std::uint64_t received)> progress;
};
// `body` stays empty in the result; the file at `path` holds what came.
HttpResult http_download(const std::string& address, const std::string& path, const HttpDownload& opt);

}  // namespace plat
