#pragma once
// The dialogs' calls into work that lands later; each does the least until then.

// The parental gate's panel (`background_cap`) is up.
bool hook_parental_gate_up();
