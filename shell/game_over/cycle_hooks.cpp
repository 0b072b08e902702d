/*
 * Fills four of the hooks with their calls into the service hooks and the ad SDK. Each lambda
 * looks its target up when it runs, so a service hook replaced later is still the one called.
 */
#include "shell/game_over/cycle_hooks.h"

#include "platform/ads/ad_sdk.h"
#include "platform/runtime/engine.h"
#include "shell/service_hooks.h"

CycleHooks::CycleHooks() {
  show_inter_transition = [](int mode, const std::string& room, bool restart) {
    return service_hooks().show_inter_transition(mode, room, restart);
  };
  inter_blocked_by_voice = [] { return service_hooks().inter_blocked_by_voice(); };
  banner_hide = [] { plat::eng().global<plat::AdSdk>().hide_banner(); };
  banner_show = [] { plat::eng().global<plat::AdSdk>().show_banner(); };
}

CycleHooks& cycle_hooks() { return plat::eng().global<CycleHooks>(); }
