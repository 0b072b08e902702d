#pragma once
// What the two menus' icon-promo controllers share. Created last by its menu room at
// (0, 0), depth 0; lives with the room.
//
// Timer 1: the check, 1 s after each room start in its room, 2 s after the service's
// "IPromo" answer, then every 5 s: shows the icon once the service is ready, the room
// is `room_list`, the network is up, ads are on and the promo is valid (show_allowed()),
// and stops checking; the icon's removal arms it again with its pause.
#include <string>

#include "platform/runtime/instance.h"

class ipromo_control : public plat::Instance {
  OBJECT(ipromo_control, plat::Instance)

 public:
  static constexpr int kCheck = 5 * 60;
  static constexpr int kAfterReady = 2 * 60;
  static constexpr int kAfterRoomStart = 60;

  void on_create() override;
  void on_async(const plat::AsyncEvent& ev) override;
  void on_room_start() override;
  void on_timer(int n) override;

  bool initialize = false;  // the service has answered ready
  std::string room_list;    // the one menu room it acts in

 protected:
  // Beyond the shared conditions.
  virtual bool show_allowed() { return true; }
  virtual void show() {}
};
