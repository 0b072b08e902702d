/*
 * Speaks the greeting when the corner button is created, opens the parental gate on its release,
 * and silences the last voice when the room ends.
 */
#include "front_end/menu_old/button_parent_controll.h"

#include "front_end/gate/background_cap.h"
#include "platform/runtime/engine.h"
#include "shell/dialogs/dialog_hooks.h"
#include "shell/dialogs/no_internet.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"

void button_parent_controll::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_button_parent_controll");
  image_speed = 0;
  button_parent::on_create();
  ShellGlobals& g = shell_globals();
  // While `current_mod` is "xx" `hello` stays false, so the greeting waits for a later creation of
  // the button.
  if (!g.hello && g.current_mod != "xx") {
    g.hello = true;
    g.hello_sound = snd("en_gc_hello");
  }
}

void button_parent_controll::on_touch_press() {
  if (menu_input_blocked()) return;
  button_parent::on_touch_press();
}

void button_parent_controll::on_user_event(int n) {
  if (n != 15) return;
  if (plat::eng().exists<no_internet>()) return;
  snd("en_gc_ask_parents");
  // The panel at the room's centre, `roome` "room_pc", the close button at its corner.
  open_parental_gate();
}

void button_parent_controll::on_room_end() {
  // This is the shell's last sound, not only the greeting, so the spoken request for a parent can
  // be cut off too.
  const int voice = shell_globals().last_sound;
  if (voice != -1) game_audio().stop(voice);
}
