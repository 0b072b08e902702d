#include "shell/dialogs/dialog_hooks.h"

#include "platform/runtime/engine.h"

// By name, so that the shell does not depend on the front end.
bool hook_parental_gate_up() {
  const plat::ObjectType* t = plat::TypeRegistry::get().find("background_cap");
  return t && plat::eng().exists(*t);
}
