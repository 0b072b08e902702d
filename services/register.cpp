/*
 * Fills the shell's ServiceHooks with lambdas that forward to analytics and ads, so shell code
 * reaches them through the hooks. The hooks look instances up at call time, so they can be
 * installed before any exist.
 */
#include "services/register.h"

#include "platform/runtime/engine.h"
#include "services/ads/Mediation.h"
#include "services/ads/show_inter_transition.h"
#include "services/ads/win_end.h"
#include "services/analytics/send_event.h"
#include "shell/service_hooks.h"

void install_service_hooks(plat::Engine& engine) {
  ServiceHooks& h = engine.global<ServiceHooks>();
  h.send_event_values = [](const std::vector<plat::Value>& values) { send_event_values(values); };
  h.show_inter_transition = [](int mode, const std::string& room, bool restart) {
    return ::show_inter_transition(mode, room, restart);
  };
  h.inter_blocked_by_voice = [] {
    const Mediation* m = plat::eng().first<Mediation>();
    // Without a Mediation instance nothing counts as blocked.
    return m && m->block_inter_due_to_voice;
  };
  h.leave_through_win_end = [](double x, double y) {
    plat::Engine& e = plat::eng();
    // A repeated call while a win_end exists does nothing.
    if (!e.exists<win_end>()) e.create<win_end>(x, y, 0);
  };
}
