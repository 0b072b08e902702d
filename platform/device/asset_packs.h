#pragma once
// The asset-pack service, desktop form. Reached as eng().global<plat::AssetPacks>();
// frame-thread calls only.
//
// Packs are folders in the run's pack folder, one per pack name ("sd/birds" in
// "<pack folder>/sd/birds/"); a pack is on the device when its folder exists. Pack
// names are one to four segments of a-z, 0-9, "_" and "-", joined by "/"; any other
// name is never on the device.
//
// Downloads come from the platform setting [packs] source: an http(s) base address
// or a local folder, holding "<name>.zip" per pack. One download runs at a time, on a
// worker thread: the archive and its extraction go under "<pack folder>/.partial/<n>",
// the checked extraction moves to ".partial/<n>.ready", and the frame thread moves
// that into place by one rename, so a partial download never stands as a pack. [packs] connect_timeout_s (15) bounds the
// connection, [packs] stall_timeout_s (30) the wait for the next byte.
//
// Answers are asynchronous events of kind kAsyncKind with "id" = kId and "status":
// "download" ("total_size", "downloaded_size"; at most one per frame), then exactly
// one of "complete", "error" or "cancel". They arrive in order, and nothing of a
// download follows its final answer; the service is free again in the frame that
// delivers it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace plat {

class AssetPacks {
 public:
  // The text check() answers for a pack that is present.
  static constexpr const char* kReady = R"({"r":"ready"})";
  static constexpr const char* kAsyncKind = "asset_packs";
  static constexpr const char* kId = "asset_packs";
  static constexpr const char* kPartial = ".partial";

  AssetPacks() = default;
  ~AssetPacks();  // stops the worker and removes its temporary files
  AssetPacks(const AssetPacks&) = delete;
  AssetPacks& operator=(const AssetPacks&) = delete;

  static bool is_pack_name(const std::string& name);

  // Identifier of the local pack configuration: platform setting [packs] source,
  // empty while none is configured.
  std::string local_config_id() const;
  // Looks for the packs present at the top of the pack folder.
  void scan();
  // Packs found by the last scan, in name order.
  const std::vector<std::string>& scanned() const { return scanned_; }
  // {"r":"ready"} for a present pack, {"r":"not_found"} otherwise.
  std::string check(const std::string& name) const;

  // Starts fetching a pack; answers at once with {"r":"ready"}, {"r":"busy"},
  // {"r":"error"}, {"r":"not_found"} or {"r":"start","size":n} (n the local archive's
  // size, 0 over HTTP).
  std::string download(const std::string& name);
  // Stops the running download and queues its "cancel"; nothing when none runs.
  void cancel();
  // The running download goes on and lands its pack, silently; the service stays
  // busy until it ends. A cancel() then stops it without an answer.
  void abandon();
  bool busy() const { return current_ != nullptr; }

  // The folders directly under `folder` of the pack area ("./" is the top), in name
  // order, one per call, then "".
  std::string find_first(const std::string& folder);
  std::string find_next();

  // For tests: the text the next download() returns instead of its own answer.
  void set_next_answer(std::string text) { next_answer_ = std::move(text); }

 private:
  struct Job;

  void start_up() const;  // once, at first use: empties ".partial"
  void drain();  // frame thread, frame start: answers and lands finished downloads
  void post(const std::string& status, std::uint64_t total = 0, std::uint64_t done = 0);
  bool land(Job& job);
  void reap(const std::shared_ptr<Job>& job, bool landed);
  static void run(const std::shared_ptr<Job>& job);  // on the worker

  std::vector<std::string> scanned_;
  std::vector<std::string> listing_;
  size_t listing_at_ = 0;
  std::optional<std::string> next_answer_;

  mutable bool started_ = false;
  bool hook_added_ = false;
  bool refused_logged_ = false;
  int next_number_ = 1;
  std::shared_ptr<Job> current_;             // the download the service is busy with
  std::vector<std::shared_ptr<Job>> jobs_;   // every worker not yet reaped
  // Workers that have finished, joined a frame later: by then they have exited, so the
  // frame never waits for a thread that is still winding down.
  std::vector<std::thread> retired_;
};

}  // namespace plat
