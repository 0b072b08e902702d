/*
 * Fills a set of replaceable calls with the ad and transition services, which are looked up at
 * each call; cycle_hooks() hands out the engine's shared set.
 */
#include "shell/cycle_hooks.h"

#include "platform/ads/ad_sdk.h"
#include "platform/runtime/engine.h"
#include "services/Mediation.h"
#include "services/show_inter_transition.h"

CycleHooks::CycleHooks() {
  show_inter_transition = [](int mode, const std::string& room, bool restart) {
    // The leading :: reaches the free function instead of the member of the same name.
    return ::show_inter_transition(mode, room, restart);
  };
  inter_blocked_by_voice = [] {
    const Mediation* m = plat::eng().first<Mediation>();
    return m && m->block_inter_due_to_voice;
  };
  banner_hide = [] { plat::eng().global<plat::AdSdk>().hide_banner(); };
  banner_show = [] { plat::eng().global<plat::AdSdk>().show_banner(); };
}

CycleHooks& cycle_hooks() { return plat::eng().global<CycleHooks>(); }
