/*
 * Polls until the promo may be shown, then hands over to the subclass's show(). A subclass sets
 * `room_list` and supplies show(); alarm 1 carries the whole cycle.
 */
#include "services/promo/ipromo_control.h"

#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "platform/services/promo.h"
#include "services/promo/ipromo_util.h"
#include "shell/services_globals.h"

void ipromo_control::on_create() {
  initialize = false;
  promo_service().ipromo_start(0);
}

void ipromo_control::on_async(const plat::AsyncEvent& ev) {
  if (ev.kind != plat::Promo::kAsyncKind || !ev.has_map || plat::map_text(ev.map, "id") != "IPromo") return;
  initialize = true;
  alarm[1] = kAfterReady;
}

void ipromo_control::on_room_start() {
  if (plat::eng().room_name() == room_list) alarm[1] = kAfterRoomStart;
}

void ipromo_control::on_timer(int n) {
  if (n != 1) return;
  // Armed before the tests, so a failed check retries by itself.
  alarm[1] = kCheck;
  if (!initialize || plat::eng().room_name() != room_list || !plat::network_connected() ||
      services_globals().ad == 0 || !promo_service().ipromo_valid() || !show_allowed()) {
    return;
  }
  // Cleared before show(): an icon that removes itself while being created arms this alarm with
  // its pause, and clearing afterwards would lose it.
  alarm[1] = -1;
  show();
}
