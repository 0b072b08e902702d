/*
 * Sorts a tap by early returns: the gate check comes first, an inactive game ends in an overlay,
 * and an active one goes on to the sounds and the room change.
 */
#include "front_end/menu_old/menu_game_action.h"

#include "front_end/menu_old/menu_pack_hooks.h"
#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "shell/boot/room_goto_f.h"
#include "shell/dialogs/dialog_hooks.h"
#include "shell/dialogs/no_internet.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"

namespace {

constexpr double kOverlayDepth = -1000;

bool progress_bar_up() {
  // Looked up by name; while the type is unregistered this counts as no bar.
  const plat::ObjectType* t = plat::TypeRegistry::get().find("progress_bar");
  return t && plat::eng().exists(*t);
}

}  // namespace

void menu_game_action(const MenuGameTap& tap) {
  plat::Engine& e = plat::eng();
  if (hook_parental_gate_up()) return;
  if (!tap.active) {
    if (!plat::network_connected()) {
      const plat::RoomDef* r = e.room();
      e.create<no_internet>(r ? r->width / 2.0 : 0, r ? r->height / 2.0 : 0, kOverlayDepth);
    } else if (!progress_bar_up()) {
      // A bar that is already up blocks this one, whichever pack it belongs to, so repeated taps
      // don't stack overlays.
      menu_pack_hooks().open_progress_bar(tap.res);
    }
    return;
  }
  ShellGlobals& g = shell_globals();
  snd("btn_" + std::to_string(e.rng().irandom_range(1, 5)));
  if (tap.after_sound) tap.after_sound();
  if (tap.paint) g.say_paint = 1;
  if (!tap.room.empty()) room_goto_f(tap.room);
  // Every voice of the click the base has just played.
  if (g.sn4 != -1) game_audio().stop(g.sn4);
}
