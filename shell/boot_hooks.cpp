/*
 * Holds the bodies behind the boot's hooks: many are empty and can be called with no effect, while
 * the room names and view edges are read afresh from the service globals and the engine on each
 * call.
 */
#include "shell/boot_hooks.h"

#include "platform/runtime/engine.h"
#include "services/services_globals.h"
#include "shell/button_parent.h"

void hook_load_audio_group() {}
void hook_build_cols() {}
void hook_analytics_sdk_start() {}
void hook_setup_view() {}
void hook_play_logo_sound() {}
void hook_clear_screen(int) {}
void hook_free_logo(int) {}
void hook_free_res() {}
std::string hook_main_menu_room() { return services_globals().main_menu_room; }
std::string hook_room_pre() { return services_globals().room_pre; }
double hook_view_x() { return plat::eng().view().x; }
double hook_view_y() { return plat::eng().view().y; }
void hook_unblock_buttons() {
  plat::eng().with<button_parent>([](button_parent& b) { b.block_pressed = false; });
}
void hook_stop_sound(int) {}
void hook_release_stream(int) {}
