/*
 * Turns a quiet spell into one hint. Timer 0 raises the shared `help` flag, and the next step lets
 * the room's `place` rule create the hands and lowers it again. A hand that finishes its gesture
 * can arm the timer anew, which closes the loop.
 */
#include "shell/hints/controller_hand_help.h"

#include "platform/runtime/engine.h"
#include "shell/game_over/game_over.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/hints/hint_rules.h"

void controller_hand_help::on_create() {
  mtObj::on_create();
  persistent = true;
  mt_global = true;
  hint_globals().help = false;
  target = plat::kNoInstance;
}

void controller_hand_help::on_timer(int n) {
  if (n == 0) hint_globals().help = true;
}

void controller_hand_help::on_step() {
  plat::Engine& e = plat::eng();
  HintGlobals& g = hint_globals();
  if (e.exists<game_over>()) {
    g.help = false;
    // Repeated each step of the celebration, so a wait armed by a release meanwhile is cancelled
    // too.
    alarm[0] = -1;
    e.destroy_all<hand_help>();
    return;
  }
  if (!g.help) return;
  if (const HintRoomRules* r = hint_table().find(e.room_name()); r && r->place) r->place(*this);
  // Lowered even when the room has no `place` rule, so the request does not carry over into
  // another room.
  g.help = false;
}

void controller_hand_help::on_global_press() {
  if (in_main_menu()) return;
  hint_globals().help = false;
  alarm[0] = -1;
  plat::eng().destroy_all<hand_help>();
}

void controller_hand_help::on_global_release() {
  if (in_main_menu()) return;
  alarm[0] = kReleaseDelay;
}

// The controller outlives the room; a wait left running would fire in the next one.
void controller_hand_help::on_room_end() { alarm[0] = -1; }

hand_help* controller_hand_help::create_hand(double x, double y) {
  return plat::eng().create<hand_help>(x, y, hand_help::kDepth);
}
