/*
 * Raises alpha to full black, restarts the round, then lowers alpha and destroys the instance, one
 * action per step; drawing only reads alpha.
 */
#include "shell/view/fade.h"

#include "platform/runtime/engine.h"
#include "shell/game_over/create_game_over.h"
#include "shell/game_over/cycle_hooks.h"

namespace {
constexpr double kStep = 0.1;
// Ten additions of 0.1 end just below 1 in floating point; this tolerance avoids an eleventh
// darkening step.
constexpr double kEps = 1e-5;
}  // namespace

void fade::on_step() {
  plat::Engine& e = plat::eng();
  if (!fade_out) {
    if (alpha < 1 - kEps) {
      alpha += kStep;
    } else if (!(e.room_name() == "room_g12" && cycle_hooks().inter_blocked_by_voice())) {
      game_over_restart(e.room_name());
      fade_out = true;
    }
    return;
  }
  alpha -= kStep;
  if (alpha <= kEps) e.destroy(this);
}

void fade::on_draw_gui_end() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  g.fill_rect(0, 0, e.gui_w(), e.gui_h(), plat::kBlack, alpha);
}
