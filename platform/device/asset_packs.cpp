/*
 * Fetches zipped packs on a worker thread and puts them in place on the frame thread. download()
 * fills a Job and starts run(), which copies or downloads the archive, extracts it and reports
 * through the Job's locked fields. At each frame start drain() reads those fields, posts events,
 * renames a finished pack into place and retires its thread. current_ is the job being answered
 * for, while jobs_ also holds cancelled ones whose workers are still stopping.
 */
#include "platform/device/asset_packs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/files/files.h"
#include "platform/files/pack_archive.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"
#include "platform/runtime/settings.h"
#include "platform/services/http.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

constexpr const char* kError = R"({"r":"error"})";
constexpr const char* kNotFound = R"({"r":"not_found"})";
constexpr const char* kBusy = R"({"r":"busy"})";

// A dot is not accepted, so neither ".." nor the ".partial" work folder can pass as part of a pack
// name.
bool is_segment(std::string_view s) {
  if (s.empty()) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

const std::string& pack_dir() { return eng().global<RunConfig>().pack_dir; }

// Folder names directly under dir that are pack-name segments, in name order.
std::vector<std::string> segment_folders(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  // With an error code, a folder that is missing or unreadable gives an empty list instead of an
  // exception.
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (is_segment(name) && e.is_directory(ec)) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// Shared by the frame thread and the worker, each holding a shared pointer. The name, paths and
// timeouts are set before the thread starts and stay unchanged, so they need no lock.
struct AssetPacks::Job {
  int number = 0;
  std::string name;
  std::string temp;     // "<pack folder>/.partial/<number>"
  std::string address;  // the archive: an http(s) address or a local file
  bool http = false;
  long connect_timeout_ms = 15000;
  long stall_timeout_s = 30;
  std::atomic<bool> abort{false};
  std::thread thread;

  // Frame thread only.
  bool abandoned = false;

  // Written by the worker, read by the frame thread.
  std::mutex mutex;
  bool progressed = false;
  std::uint64_t total = 0, received = 0;
  bool finished = false;
  bool ok = false;
  std::string error;

  std::string archive() const { return temp + "/pack.zip"; }
  std::string files() const { return temp + "/files"; }
  // The checked extraction, moved out of `temp` by the worker so that landing it is
  // one rename and leaves nothing for the frame to remove.
  std::string ready() const { return temp + ".ready"; }

  void progress(std::uint64_t t, std::uint64_t r) {
    std::lock_guard<std::mutex> lock(mutex);
    // An earlier change that drain() has not yet seen stays marked. Several reports between two
    // frames thus become one event with the latest figures.
    progressed = progressed || t != total || r != received;
    total = t;
    received = r;
  }
  void finish(bool good, std::string why) {
    std::lock_guard<std::mutex> lock(mutex);
    ok = good;
    error = std::move(why);
    // Set under the same lock as ok and error, so drain() sees the three together.
    finished = true;
  }
};

AssetPacks::~AssetPacks() {
  for (auto& t : retired_) t.join();
  // Every worker is told to stop before the first join, so they wind down side by side. Folders
  // are removed only after the join, when nothing writes to them.
  for (auto& job : jobs_) job->abort = true;
  for (auto& job : jobs_) {
    if (job->thread.joinable()) job->thread.join();
    std::error_code ec;
    fs::remove_all(job->temp, ec);
    fs::remove_all(job->ready(), ec);
  }
}

// "sd/birds" passes with two segments. "/a", "a/" and "a//b" fail on an empty segment, and a fifth
// segment fails the count.
bool AssetPacks::is_pack_name(const std::string& name) {
  int segments = 0;
  size_t pos = 0;
  for (;;) {
    const size_t end = name.find('/', pos);
    const std::string_view seg = std::string_view(name).substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (!is_segment(seg) || ++segments > 4) return false;
    if (end == std::string::npos) return true;
    pos = end + 1;
  }
}

std::string AssetPacks::local_config_id() const { return eng().global<Settings>().text("packs", "source", ""); }

void AssetPacks::start_up() const {
  // Must not run twice: a later pass would delete the folder of a running download.
  if (started_) return;
  started_ = true;
  // Left by a run that ended halfway: never a pack, only space.
  std::error_code ec;
  fs::remove_all(pack_dir() + "/" + kPartial, ec);
}

void AssetPacks::scan() {
  start_up();
  scanned_ = segment_folders(pack_dir());
}

std::string AssetPacks::check(const std::string& name) const {
  start_up();
  std::error_code ec;
  // The name is checked before it becomes part of a path.
  if (is_pack_name(name) && fs::is_directory(pack_dir() + "/" + name, ec)) return kReady;
  return kNotFound;
}

std::string AssetPacks::find_first(const std::string& folder) {
  start_up();
  std::string f = folder;
  while (!f.empty() && f.back() == '/') f.pop_back();
  listing_.clear();
  listing_at_ = 0;
  // Tests the text as given, because stripping turns "/" into an empty string, which would
  // otherwise mean the top of the pack area.
  if (!folder.empty() && folder.front() == '/') {
    // Absolute: outside the pack area.
  } else if (f.empty() || f == ".") {
    listing_ = segment_folders(pack_dir());
  } else if (is_pack_name(f)) {
    listing_ = segment_folders(pack_dir() + "/" + f);
  }
  return find_next();
}

std::string AssetPacks::find_next() { return listing_at_ < listing_.size() ? listing_[listing_at_++] : std::string(); }

std::string AssetPacks::download(const std::string& name) {
  if (next_answer_) {
    std::string a = std::move(*next_answer_);
    next_answer_.reset();
    return a;
  }
  if (!is_pack_name(name)) return kError;
  start_up();
  // Comes before the busy test, so a pack already present answers ready even during another
  // download.
  if (check(name) == kReady) return kReady;
  if (current_) return kBusy;

  Engine& e = eng();
  std::string source = local_config_id();
  if (source.empty()) return kError;
  const bool http = is_http_address(source);
  if (!http && source.find("://") != std::string::npos) {
    if (!refused_logged_) e.log().line("asset_packs: pack source refused (only http, https or a folder): " + source);
    refused_logged_ = true;
    return kError;
  }
  while (!source.empty() && source.back() == '/') source.pop_back();
  const std::string address = source + "/" + name + ".zip";

  // Stays 0 over HTTP, where the size is known only once the worker reports it.
  std::uint64_t size = 0;
  if (!http) {
    struct stat st;
    if (::stat(address.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kNotFound;
    size = static_cast<std::uint64_t>(st.st_size);
  }

  auto job = std::make_shared<Job>();
  std::error_code ec;
  do {
    job->number = next_number_++;
    job->temp = pack_dir() + "/" + kPartial + "/" + std::to_string(job->number);
  } while (fs::exists(job->temp, ec) || fs::exists(job->ready(), ec));
  // The loop above picked a number with no folder, so false here means failure and not that the
  // folder already existed.
  if (!fs::create_directories(job->files(), ec)) {
    e.log().line("asset_packs: cannot make " + job->temp);
    fs::remove_all(job->temp, ec);
    return kError;
  }
  job->name = name;
  job->address = address;
  job->http = http;
  const Settings& s = e.global<Settings>();
  // At least one second: a setting of 0.5 becomes 1000 ms, and the default 15 becomes 15000 ms.
  job->connect_timeout_ms = static_cast<long>(std::max(1.0, s.number("packs", "connect_timeout_s", 15)) * 1000);
  job->stall_timeout_s = static_cast<long>(std::max(1.0, s.number("packs", "stall_timeout_s", 30)));
  job->total = size;

  if (!hook_added_) {
    hook_added_ = true;
    // Through the engine's own service, so a hook never outlives what it calls.
    e.add_hook(Hook::FrameStart, [] {
      if (AssetPacks* p = eng().find_global<AssetPacks>()) p->drain();
    });
  }
  try {
    // The lambda's own copy of the pointer keeps the job alive for as long as the worker runs.
    job->thread = std::thread([job] { run(job); });
  } catch (const std::system_error& ex) {
    e.log().line(std::string("asset_packs: cannot start the download: ") + ex.what());
    fs::remove_all(job->temp, ec);
    return kError;
  }
  // Recorded only once the thread exists, so a failed start leaves the service free.
  current_ = job;
  jobs_.push_back(job);
  return R"({"r":"start","size":)" + std::to_string(size) + "}";
}

void AssetPacks::cancel() {
  if (!current_) return;
  // Does not wait for the worker. The job stays in jobs_ until drain() sees it finish, and a new
  // download can start meanwhile because each has its own numbered folder.
  current_->abort = true;
  const bool silent = current_->abandoned;
  current_ = nullptr;
  if (!silent) post("cancel");
}

void AssetPacks::abandon() {
  if (current_) current_->abandoned = true;
}

void AssetPacks::run(const std::shared_ptr<Job>& job) {
  Job& j = *job;
  // A failed or stopped download's files go here, on the worker, not in a frame.
  auto fail = [&j](std::string why) {
    std::error_code ec;
    fs::remove_all(j.temp, ec);
    j.finish(false, std::move(why));
  };
  if (job->http) {
    HttpDownload opt;
    opt.connect_timeout_ms = job->connect_timeout_ms;
    opt.stall_timeout_s = job->stall_timeout_s;
    opt.abort = &job->abort;
    opt.progress = [&job](std::uint64_t t, std::uint64_t r) { job->progress(t, r); };
    HttpResult r = http_download(job->address, job->archive(), opt);
    if (!r.ok) return fail(r.error);
  } else {
    std::ifstream in(job->address, std::ios::binary);
    std::ofstream out(job->archive(), std::ios::binary);
    if (!in || !out) return fail("cannot copy " + job->address);
    std::vector<char> buf(256 * 1024);
    std::uint64_t copied = 0;
    while (in) {
      if (job->abort) return fail("stopped");
      // The last read usually comes up short and puts the stream in a failed state, but its bytes
      // still count. A 600 KiB file is written as 256, 256 and 88 KiB.
      in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
      const std::streamsize n = in.gcount();
      if (n <= 0) break;
      if (!out.write(buf.data(), n)) return fail("cannot write " + job->archive());
      copied += static_cast<std::uint64_t>(n);
      job->progress(job->total, copied);
    }
    // bad() separates a real read error from the ordinary end of the file. The flush brings out
    // write errors still held in the buffer before the archive is extracted.
    if (in.bad() || !out.flush()) return fail("cannot copy " + job->address);
  }
  if (job->abort) return fail("stopped");
  PackArchiveLimits limits;
  limits.abort = &job->abort;
  PackArchiveResult x = extract_pack_archive(job->archive(), job->files(), limits);
  std::error_code ec;
  fs::remove(job->archive(), ec);
  // A stop that arrives during extraction counts even when the extraction succeeded.
  if (!x.ok || job->abort) return fail(x.ok ? "stopped" : x.error);
  fs::rename(job->files(), job->ready(), ec);
  if (ec) return fail("cannot move the extraction");
  fs::remove_all(job->temp, ec);
  // Comes last, since the frame thread may move or remove the ready folder as soon as it sees the
  // job finished.
  job->finish(true, {});
}

void AssetPacks::post(const std::string& status, std::uint64_t total, std::uint64_t done) {
  AsyncEvent ev;
  ev.kind = kAsyncKind;
  ev.has_map = true;
  ev.map["id"] = std::string(kId);
  ev.map["status"] = status;
  if (status == "download") {
    ev.map["total_size"] = static_cast<double>(total);
    ev.map["downloaded_size"] = static_cast<double>(done);
  }
  eng().post_async(std::move(ev));
}

bool AssetPacks::land(Job& job) {
  const fs::path target = fs::path(pack_dir()) / job.name;
  std::error_code ec;
  // Makes only the parents, "sd" for "sd/birds"; the pack folder itself appears with the rename.
  // The error code is tested because the call also returns false when the parents already exist.
  fs::create_directories(target.parent_path(), ec);
  if (ec) return false;
  fs::rename(job.ready(), target, ec);
  return !ec;
}

void AssetPacks::reap(const std::shared_ptr<Job>& job, bool landed) {
  // The worker has reported its end but may not have returned yet, so its thread is kept for
  // drain() to join in a later frame.
  if (job->thread.joinable()) retired_.push_back(std::move(job->thread));
  if (!landed) {
    // A finished download that was cancelled, or whose landing failed.
    std::error_code ec;
    fs::remove_all(job->temp, ec);
    fs::remove_all(job->ready(), ec);
  }
  jobs_.erase(std::remove(jobs_.begin(), jobs_.end(), job), jobs_.end());
}

void AssetPacks::drain() {
  for (auto& t : retired_) t.join();
  retired_.clear();
  // A copy, because reap() erases from jobs_ during the loop.
  const std::vector<std::shared_ptr<Job>> jobs = jobs_;
  for (const auto& job : jobs) {
    bool progressed = false, finished = false, ok = false;
    std::uint64_t total = 0, received = 0;
    std::string error;
    {
      // Held only while copying, so the worker does not wait for events or file moves.
      std::lock_guard<std::mutex> lock(job->mutex);
      progressed = job->progressed;
      job->progressed = false;
      total = job->total;
      received = job->received;
      finished = job->finished;
      ok = job->ok;
      error = job->error;
    }
    // False for a cancelled job, whose "cancel" is already posted: it gets no more events, and
    // even a complete extraction is deleted by reap().
    const bool mine = job == current_;
    bool landed = false;
    if (mine && !job->abandoned && progressed) post("download", total, received);
    if (!finished) continue;
    if (mine) {
      // Cleared before the final event is posted, so whoever receives it can start the next
      // download.
      current_ = nullptr;
      if (ok) {
        landed = land(*job);
        if (!landed) eng().log().line("asset_packs: cannot move " + job->name + " into place");
      } else {
        // Logged for an abandoned download too, although that one posts no event.
        eng().log().line("asset_packs: " + job->name + " failed: " + error);
      }
      if (!job->abandoned) post(landed ? "complete" : "error");
    }
    reap(job, landed);
  }
}

}  // namespace plat
