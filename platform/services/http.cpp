/*
 * Runs blocking libcurl transfers on the calling thread, with the answer going either to memory or
 * to a file. Both routes take their handle from open_transfer(), install a data and a progress
 * callback, and let finish() turn the outcome into an HttpResult. The callbacks cannot return an
 * error text, so they leave flags in a transfer struct that are checked before curl's own code.
 * That struct lives on the caller's stack and must outlast curl_easy_perform().
 */
#include "platform/services/http.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace plat {

namespace {

struct Transfer {
  std::string body;
  std::size_t max_body = 0;
  bool too_big = false;
  const std::atomic<bool>* abort = nullptr;
};

size_t on_data(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Tested before appending, so the body never exceeds the limit: with a limit of 65536 and 65000
  // bytes held, 536 more fit and 537 end the transfer.
  if (t->body.size() + n > t->max_body) {
    t->too_big = true;
    return 0;  // stops the transfer
  }
  t->body.append(data, n);
  return n;
}

// A non-zero return makes curl give up, which finish() reports as an ordinary error. Curl calls
// this only because open_transfer() turns NOPROGRESS off.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->abort && t->abort->load() ? 1 : 0;
}

// Transfers may start on several threads at once, and curl's global set-up must run once before
// any handle is made.
void init_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// The set-up every transfer shares: http and https only, redirects only to those,
// certificate checks left on (libcurl's default).
CurlHandle open_transfer(const std::string& address, HttpResult& r) {
  CurlHandle curl(nullptr, curl_easy_cleanup);
  if (!is_http_address(address)) {
    r.error = "not an http(s) address";
    return curl;
  }
  init_once();
  curl.reset(curl_easy_init());
  if (!curl) {
    r.error = "curl_easy_init failed";
    return curl;
  }
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, address.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for DNS time-outs
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  return curl;
}

// Success needs both a completed transfer and a 2xx status. The status stays 0 when no response
// arrived, as with a failed connection.
void finish(CURL* c, CURLcode code, HttpResult& r) {
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
  if (code != CURLE_OK) {
    r.error = curl_easy_strerror(code);
  } else if (r.status < 200 || r.status > 299) {
    r.error = "HTTP status " + std::to_string(r.status);
  } else {
    r.ok = true;
  }
}

HttpResult perform(const std::string& address, const std::string* post_body, const HttpLimits& limits) {
  HttpResult r;
  CurlHandle curl = open_transfer(address, r);
  if (!curl) return r;
  Transfer t;
  t.max_body = limits.max_body;
  t.abort = limits.abort;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.timeout_ms);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  // Refuses an answer whose announced length is already too large; on_data() catches those that
  // announce none.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_body));
  // Curl keeps only a pointer to this list, so it must live until the transfer is over.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
  if (post_body) {
    headers.reset(curl_slist_append(nullptr, "Content-Type: application/json"));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // The explicit length lets the body contain zero bytes. POSTFIELDS does not copy, so the
    // caller's string must stay unchanged during the call.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post_body->size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, post_body->c_str());
  }
  const CURLcode code = curl_easy_perform(c);
  // Comes before finish() because a stop from on_data() would otherwise read as a plain write
  // error.
  if (t.too_big || code == CURLE_FILESIZE_EXCEEDED) {
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    r.error = "answer larger than " + std::to_string(limits.max_body) + " bytes";
    return r;
  }
  finish(c, code, r);
  if (r.ok) r.body = std::move(t.body);
  return r;
}

struct FileTransfer {
  std::FILE* out = nullptr;
  bool write_failed = false;
  const HttpDownload* opt = nullptr;
};

size_t on_file_data(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<FileTransfer*>(user);
  const size_t n = size * count;
  if (std::fwrite(data, 1, n, t->out) != n) {
    t->write_failed = true;
    return 0;
  }
  return n;
}

int on_file_progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* t = static_cast<FileTransfer*>(user);
  if (t->opt->abort && t->opt->abort->load()) return 1;
  if (t->opt->progress) {
    // A total of 0 means the size is not known. The callback runs inside the transfer, on the
    // thread that called http_download().
    t->opt->progress(total > 0 ? static_cast<std::uint64_t>(total) : 0, now > 0 ? static_cast<std::uint64_t>(now) : 0);
  }
  return 0;
}

}  // namespace

bool is_http_address(const std::string& address) {
  return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

HttpResult http_get(const std::string& address, const HttpLimits& limits) { return perform(address, nullptr, limits); }

HttpResult http_post_json(const std::string& address, const std::string& body, const HttpLimits& limits) {
  return perform(address, &body, limits);
}

// Sets no limit on the total time, so a large file may take as long as it keeps moving; only
// connecting and stalling are timed. An existing file at the path is emptied before the transfer
// begins, and a failed transfer can leave part of the new one there.
HttpResult http_download(const std::string& address, const std::string& path, const HttpDownload& opt) {
  HttpResult r;
  CurlHandle curl = open_transfer(address, r);
  if (!curl) return r;
  std::unique_ptr<std::FILE, decltype(&std::fclose)> out(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!out) {
    r.error = "cannot write " + path;
    return r;
  }
  FileTransfer t;
  t.out = out.get();
  t.opt = &opt;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, opt.connect_timeout_ms);
  // Less than one byte a second for the whole stall time counts as a stall.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, opt.stall_timeout_s);
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);  // an error page is never written as the body
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_file_data);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_file_progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  const CURLcode code = curl_easy_perform(c);
  // fwrite() buffers, so a full disk may show up only at this flush.
  const bool flushed = std::fflush(out.get()) == 0;
  if (t.write_failed || !flushed) {
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    r.error = "cannot write " + path;
    return r;
  }
  finish(c, code, r);
  // With FAILONERROR a 404 arrives as a curl error; this gives it the same "HTTP status 404" text
  // as other transfers.
  if (!r.ok && code == CURLE_HTTP_RETURNED_ERROR) r.error = "HTTP status " + std::to_string(r.status);
  return r;
}

}  // namespace plat
