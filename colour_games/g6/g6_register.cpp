/*
 * Connects the feed-the-animals game to room_g6: it places the room's instances and gives the
 * shell the restart function and the hint callbacks. The hint is a chain in which the end of one
 * step starts the next: the hand appears at the apple stored in the hint globals, moves to the
 * animal once "action_2_0" has ended, and lets go when the move ends.
 */
#include "colour_games/g6/g6_register.h"

#include "colour_games/g6/g6_back.h"
#include "colour_games/g6/g6_char.h"
#include "colour_games/g6/g6_restart.h"
#include "colour_games/g6/g6_room_control.h"
#include "platform/gfx/collision.h"
#include "platform/runtime/engine.h"
#include "shell/game_over/restart_game.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/hints/hint_rules.h"

namespace {

constexpr double kHandSpeed = 20;  // room units a frame

// Takes hold of the right apple, then drags it to the animal's front at its feet.
void add_hint_row() {
  HintRoomRules& r = hint_row("room_g6");
  r.place = [](controller_hand_help& c) {
    const HintGlobals& g = hint_globals();
    c.create_hand(g.good_x, g.good_y);
  };
  r.create = [](hand_help& h) { h.play("action_2_0", 0.5); };
  r.animation_end = [](hand_help& h) {
    // The end of another animation is ignored, so "action_2_1" running out cannot start the move
    // again.
    if (h.animation() != "action_2_0") return;
    g6_char* c = plat::eng().first<g6_char>();
    const auto box = c ? plat::mask_box(*c) : std::nullopt;
    // Without an animal, or a mask box to aim at, there is nowhere to drag to, so the hint
    // finishes with kRearm.
    if (!c || !box) {
      h.finish(hand_help::kRearm);
      return;
    }
    h.play("action_2_1");
    h.move_to(box->right, c->y, kHandSpeed);
  };
  r.move_end = [](hand_help& h) { h.let_go(); };
}

}  // namespace

void register_g6(plat::Engine& engine) {
  if (plat::RoomDef* room = engine.find_room("room_g6")) {
    room->place<g6_back>(room->width / 2.0, room->height / 2.0, -1);
    room->place<g6_room_control>(0, 0, 0);
  }
  register_restart_row("room_g6", g6_restart);
  add_hint_row();
}
