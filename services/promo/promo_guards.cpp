/*
 * Queries the gate and both dialogs afresh on each call, so no flag needs clearing when one
 * closes.
 */
#include "services/promo/promo_guards.h"

#include "platform/runtime/engine.h"
#include "shell/dialogs/dialog_hooks.h"
#include "shell/dialogs/exit_dialog.h"
#include "shell/dialogs/no_internet.h"

bool static_promo_blocked() {
  plat::Engine& e = plat::eng();
  return hook_parental_gate_up() || e.exists<exit_dialog>() || e.exists<no_internet>();
}
