/*
 * Listens for the ad SDK's asynchronous consent messages and filters them by kind, id and type
 * before looking at the action. It also carries exit_room, which the age window reads when it is
 * confirmed.
 */
#include "front_end/age_gate/age_input_controller.h"

#include "platform/ads/ad_sdk.h"
#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "platform/runtime/engine.h"
#include "services/analytics/send_event.h"

AgeGateGlobals& age_gate_globals() { return plat::eng().global<AgeGateGlobals>(); }

void age_input_controller::on_create() {
  persistent = true;
  exit_room = "room_menu_old";
  age_gate_globals().show_age_window = 0;
}

void age_input_controller::on_async(const plat::AsyncEvent& ev) {
  if (ev.kind != plat::AdSdk::kAsyncKind || !ev.has_map) return;
  // Only the SDK's own consent news; the rest is Mediation's or nobody's.
  if (plat::map_text(ev.map, "id") != plat::AdSdk::kId) return;
  if (plat::map_text(ev.map, "type") != plat::AdSdk::kConsentType) return;
  const std::string action = plat::map_text(ev.map, "action");
  if (action == plat::AdSdk::kConsentAgeGate) {
    if (age_gate_globals().show_age_window == 0) age_gate_globals().show_age_window = 1;
  } else if (action == plat::AdSdk::kConsentReady) {
    plat::IniFile ini(plat::data_path("consent_info"));
    // A missing mark reads as 0, so the first "ready" sends the event and writes 1; later ones
    // find the 1 and send nothing.
    if (ini.read_number("consent", "init", 0) == 0) {
      send_event("ads_counter", "consent", plat::eng().global<plat::AdSdk>().consent_value());
      ini.write_number("consent", "init", 1);
    }
  }
}
