#pragma once
// The persistent background downloader of the game packs. Created seventh by `start`,
// it lives for the whole run.
//
// The packs of `for_load` are fetched one at a time, in table order, from the
// asset-pack service, never while `room_start` or `room_language` is current (a
// download running there is cancelled, so the language screen has the service to
// itself). While a pack is missing it checks at every room start and every 256
// frames; once all are ready it does nothing.
//
// Custom event 1: asks the service for the first missing pack.
#include <string>
#include <vector>

#include "platform/runtime/instance.h"

// One game pack: its path, whether it is on the device (0 or 1), its game's room.
struct PackEntry {
  std::string path;
  int ready = 0;
  std::string room;
};

// Written by the downloader only; the menus read them every frame.
struct DownloaderGlobals {
  std::vector<PackEntry> for_load;
  bool resources_ready = false;    // every flag is 1
  bool resources_loading = false;  // a game-pack download runs
  // The pack being downloaded, or "none"; the two always hold the same value.
  std::string resources_name = "none";
  std::string resources_toload = "none";
  bool internet_state = false;  // the network as last read
};
DownloaderGlobals& downloader_globals();

class downloader : public plat::Instance {
  OBJECT(downloader, plat::Instance)

 public:
  void on_create() override;
  void on_step() override;
  void on_room_start() override;
  void on_user_event(int n) override;
  void on_async(const plat::AsyncEvent& ev) override;

  bool have_not_completed_downloads() const;
  void check_to_start_download();

  double pr_max = 0;  // bytes of the running download
  double pr_cur = 0;  // bytes received so far
  int frame_counter = 0;  // 0..255

 private:
  void next_download();
  void handle_answer(const plat::ValueMap& map);
  void reset_state();
};
