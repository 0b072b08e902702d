#include "shell/dialogs/dialog_hooks.h"

bool hook_parental_gate_up() { return false; }
