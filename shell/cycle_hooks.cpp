#include "shell/cycle_hooks.h"

bool hook_show_inter_transition(int, const std::string&, bool) { return false; }
bool hook_inter_blocked_by_voice() { return false; }
void hook_banner_hide() {}
void hook_banner_show() {}
bool hook_language_loading() { return false; }
void hook_language_stop_loading() {}
void hook_pause_menu_music() {}
void hook_restart_game(const std::string&) {}
