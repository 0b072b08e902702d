#include "shell/hints/hint_rows.h"

#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"

namespace {

void tap(hand_help& h) { h.play("action_0"); }
void tap_over(hand_help& h) { h.finish(hand_help::kRearm); }

}  // namespace

void add_shell_hint_rows(HintTable& table) {
  // Rooms whose hand taps once and comes back 6 s after the tap; where it goes is
  // the game's, except in the two rooms below.
  for (const char* room : {"room_g1", "room_g2", "room_g4", "room_g5"}) {
    HintRoomRules& r = table.row(room);
    r.create = tap;
    r.animation_end = tap_over;
  }
  table.row("room_g2").place = [](controller_hand_help& c) {
    const HintGlobals& g = hint_globals();
    c.create_hand(g.good_x, g.good_y);
  };
  // The answers of this game sit low on the screen: the hand comes from the right,
  // and from below for those in the lower part.
  table.row("room_g4").place = [](controller_hand_help& c) {
    const HintGlobals& g = hint_globals();
    hand_help* h = c.create_hand(g.good_x, g.good_y - 10);
    h->image_xscale = -1;
    if (g.good_y > 300) h->image_yscale = -1;
  };
}

