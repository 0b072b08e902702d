#include "shell/dialogs/dialog_hooks.h"

#include "platform/runtime/engine.h"
#include "shell/dialogs/exit_dialog.h"
#include "shell/dialogs/fake_progress_bar.h"
#include "shell/dialogs/no_internet.h"

namespace {

// By name, so that the shell does not depend on the front end.
bool exists_named(const char* name) {
  const plat::ObjectType* t = plat::TypeRegistry::get().find(name);
  return t && plat::eng().exists(*t);
}

}  // namespace

bool hook_parental_gate_up() { return exists_named("background_cap"); }

bool menu_input_blocked() {
  plat::Engine& e = plat::eng();
  return hook_parental_gate_up() || e.exists<no_internet>() || e.exists<exit_dialog>() ||
         e.exists<fake_progress_bar>() || exists_named("progress_bar");
}
