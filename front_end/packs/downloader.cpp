/*
 * Fetches missing packs one at a time in the background and keeps the shared state in
 * DownloaderGlobals. A room start or a periodic poll leads to check_to_start_download, which fires
 * event 1 and so next_download. Later answers arrive in on_async, and a completed pack starts the
 * next. The flag resources_loading guards the path: a "start" answer sets it, it blocks another
 * start from the check and lets async answers through, and reset_state clears it.
 */
#include "front_end/packs/downloader.h"

#include <stdexcept>

#include "platform/device/asset_packs.h"
#include "platform/device/device.h"
#include "platform/files/json_file.h"
#include "platform/runtime/engine.h"
#include "services/analytics/send_event.h"
#include "shell/utilities/utilities.h"

namespace {

bool in_service_rooms() {
  const std::string room = plat::eng().room_name();
  return room == "room_start" || room == "room_language";
}

// A size as the service gives it: a number, or a text read tolerantly.
double size_value(const plat::ValueMap& map, const std::string& key) {
  const plat::Value* v = plat::map_get(map, key);
  // A missing or odd value throws; on_async catches it and reports it.
  if (!v || !(plat::value_is_text(*v) || plat::value_is_number(*v))) {
    throw std::runtime_error("asset_packs answer: \"" + key + "\" is neither a text nor a number");
  }
  return f_real(*v);
}

}  // namespace

DownloaderGlobals& downloader_globals() { return plat::eng().global<DownloaderGlobals>(); }

void downloader::on_create() {
  // Surviving room changes lets a download continue and lets on_room_start react to each new room.
  persistent = true;
  DownloaderGlobals& g = downloader_globals();
  // The order matters: next_download takes the first pack not ready, and the menus use the row
  // number as an index.
  g.for_load = {{"apple_game", 0, "room_g6"},
                {"sd/birds", 0, "room_g11"},
                {"sd/g-8", 0, "room_g8"},
                {"race_game", 0, "room_g9"},
                {"sd/radio", 0, "room_g12"}};
  g.resources_ready = false;
  g.resources_loading = false;
  g.resources_name = g.resources_toload = "none";
  g.internet_state = plat::network_connected();
  pr_max = pr_cur = 0;
  plat::AssetPacks& packs = plat::eng().global<plat::AssetPacks>();
  bool all = true;
  for (PackEntry& p : g.for_load) {
    // Packs already on the device are marked here and never requested.
    if (packs.check(p.path) == plat::AssetPacks::kReady) p.ready = 1;
    all = all && p.ready == 1;
  }
  g.resources_ready = all;
  frame_counter = 0;
}

bool downloader::have_not_completed_downloads() const {
  for (const PackEntry& p : downloader_globals().for_load) {
    if (p.ready == 0) return true;
  }
  return false;
}

void downloader::check_to_start_download() {
  DownloaderGlobals& g = downloader_globals();
  // Downloads start outside the start and language rooms; entering either of those cancels one in
  // progress.
  if (!in_service_rooms()) {
    if (!g.resources_loading && !g.resources_ready && g.internet_state) user_event(1);
  } else if (g.resources_loading) {
    // The service's "cancel" answer resets the state.
    plat::eng().global<plat::AssetPacks>().cancel();
  }
}

void downloader::on_step() {
  // Once every pack is ready the polling stops, and internet_state keeps its last reading.
  if (!have_not_completed_downloads()) return;
  // Counts 0 to 255, so the network is read once in 256 steps; the same check retries a failed
  // download.
  frame_counter = (frame_counter + 1) % 256;
  if (frame_counter == 0) {
    downloader_globals().internet_state = plat::network_connected();
    check_to_start_download();
  }
}

// Acts at once on a room change, without waiting for the next poll.
void downloader::on_room_start() { check_to_start_download(); }

void downloader::on_user_event(int n) {
  if (n == 1) next_download();
}

void downloader::reset_state() {
  DownloaderGlobals& g = downloader_globals();
  g.resources_name = g.resources_toload = "none";
  g.resources_loading = false;
}

void downloader::next_download() {
  DownloaderGlobals& g = downloader_globals();
  const PackEntry* missing = nullptr;
  for (const PackEntry& p : g.for_load) {
    if (p.ready == 0) {
      missing = &p;
      break;
    }
  }
  if (!missing) {
    g.resources_ready = true;
    return;
  }
  // Set before the request, because the answers name no pack here and are matched to this path.
  g.resources_toload = g.resources_name = missing->path;
  const std::string answer = plat::eng().global<plat::AssetPacks>().download(missing->path);
  const std::optional<plat::Json> j = plat::json_parse(answer);
  // An unreadable answer leaves resources_loading false, so a later check asks again.
  if (!j || !j->is_object() || !j->contains("r") || !(*j)["r"].is_string()) return;
  const std::string r = (*j)["r"].get<std::string>();
  if (r == "ready") {
    for (PackEntry& p : g.for_load) {
      if (p.path == g.resources_name) p.ready = 1;
    }
    reset_state();
    // If packs remain, the next one waits for a later check; this branch doesn't start it.
    if (!have_not_completed_downloads()) g.resources_ready = true;
  } else if (r == "not_found" || r == "error") {
    reset_state();
  } else if (r == "start") {
    const auto size = j->find("size");
    // Without a numeric size the maximum is 0 until a "download" answer brings the total.
    pr_max = size != j->end() && size->is_number() ? size->get<double>() : 0;
    pr_cur = 0;
    g.resources_loading = true;
  }
}

void downloader::on_async(const plat::AsyncEvent& ev) {
  // After a reset, late answers are dropped here until another download starts.
  if (!downloader_globals().resources_loading || !ev.has_map) return;
  const plat::ValueMap map = ev.map;
  try {
    handle_answer(map);
  } catch (const std::exception& ex) {
    // A malformed answer is reported and goes no further; the download state stays as it was.
    send_event("other", "Catched_errors", std::string(ex.what()));
  }
}

void downloader::handle_answer(const plat::ValueMap& map) {
  const plat::Value* id = plat::map_get(map, "id");
  // Async events from other sources also arrive here, so a foreign id is skipped without an error.
  if (!id || !plat::value_is_text(*id) || std::get<std::string>(*id) != plat::AssetPacks::kId) return;
  const plat::Value* status = plat::map_get(map, "status");
  if (!status || !plat::value_is_text(*status)) {
    throw std::runtime_error("asset_packs answer: \"status\" is missing or not a text");
  }
  DownloaderGlobals& g = downloader_globals();
  const std::string& s = std::get<std::string>(*status);
  if (s == "error") {
    pr_cur = 0;
    // The pack stays not ready, so the periodic check can request it again.
    reset_state();
  } else if (s == "complete") {
    for (PackEntry& p : g.for_load) {
      if (p.path == g.resources_name) p.ready = 1;
    }
    reset_state();
    if (!have_not_completed_downloads()) {
      g.resources_ready = true;
    } else {
      // Goes straight to the next pack instead of waiting up to 256 steps.
      user_event(1);
    }
  } else if (s == "download") {
    const double total = size_value(map, "total_size");
    const double done = size_value(map, "downloaded_size");
    // Assigned after both sizes are read, so a throw can't leave a new total beside an old count.
    pr_max = total;
    pr_cur = done;
  } else if (s == "cancel") {
    reset_state();
  }
}
