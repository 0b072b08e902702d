/*
 * Checks Mediation's state first, so the screen is covered only when an ad is ready to be asked
 * for.
 */
#include "services/ads/show_inter_transition.h"

#include "platform/runtime/engine.h"
#include "services/ads/Mediation.h"
#include "services/ads/inter_transition.h"
#include "services/analytics/send_event.h"
#include "shell/services_globals.h"

bool show_inter_transition(int mode, const std::string& room, bool restart) {
  plat::Engine& e = plat::eng();
  Mediation* m = e.first<Mediation>();
  if (!m || services_globals().ad == 0 || !m->time_inter) return false;
  // One interstitial at a time.
  if (m->inter_pending() || e.exists<inter_transition>()) return false;
  if (!m->int_load) {
    send_event("ads_counter", "no_fill", "inter");
    m->alarm[5] = Mediation::kInterReload;
    return false;
  }
  inter_transition* t = e.create<inter_transition>(e.gui_w() / 2, e.gui_h() / 2, inter_transition::kDepth);
  // Must follow the creation at once: until then mode is 0, which Mediation reads as a transition
  // in the waiting room.
  t->init(mode, room, restart);
  return true;
}
