#pragma once
// The persistent static cross-promotion controller, created eleventh by the boot at
// depth 100. It builds the static promo panel in the main menus while the icon promo
// has nothing valid.
//
// Timer 0: 1 s after each room start, never re-armed (one check per menu visit): builds
// the panel when the room is in `room_list`, no tab, panel, panel icon or `ipromo_old`
// exists, the service has answered, ads are on, the network is up, the icon promo is
// not valid and the service counts valid entries. An installed app's icon arms it with
// 1 frame to build the panel again.
// Custom event 1: the build: the tab, the panel and one icon per valid entry.
#include <string>
#include <vector>

#include "platform/runtime/instance.h"

class SPromo : public plat::Instance {
  OBJECT(SPromo, plat::Instance)

 public:
  void on_create() override;
  void on_async(const plat::AsyncEvent& ev) override;
  void on_room_start() override;
  void on_timer(int n) override;
  void on_user_event(int n) override;

  bool initialize = false;
  std::vector<std::string> room_list{"room_menu_old", "room_menu_new"};
};
