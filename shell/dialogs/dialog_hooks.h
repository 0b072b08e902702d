#pragma once
// The dialogs' calls into work that lands later; each does the least until then.

// The parental gate's panel (`background_cap`) is up.
bool hook_parental_gate_up();

// The main menus' press guard: true while the parental gate, the no-connection notice,
// the exit dialog, the fake progress bar or a game pack's progress overlay
// (`progress_bar`) is up. Every menu button and the icon promo refuse presses then.
bool menu_input_blocked();
