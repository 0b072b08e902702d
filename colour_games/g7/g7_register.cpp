/*
 * Connects the mix-colours game to room_g7 and to the shell's tables. Entering the room resets the
 * visit's state and builds the first task; later tasks come through the restart row, after the
 * game-over step has put the mixing can back to rest. The idle hint is a chain of callbacks: the
 * hand appears at the right can, moves to the mixing can after "action_2_0", and lets go there.
 */
#include "colour_games/g7/g7_register.h"

#include "colour_games/g7/banka.h"
#include "colour_games/g7/banka_idle.h"
#include "colour_games/g7/g7_globals.h"
#include "colour_games/g7/g7_recipes.h"
#include "colour_games/g7/g7_restart.h"
#include "platform/runtime/engine.h"
#include "shell/game_over/create_game_over.h"
#include "shell/game_over/restart_game.h"
#include "shell/globals.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/hints/hint_rules.h"
#include "shell/sound/snd.h"
#include "shell/touch/draggable_parent.h"
#include "shell/utilities/utilities.h"

namespace {

// Far enough from every paint can's start that none is pulled in where it stands.
constexpr double kMixingCanX = 420, kMixingCanY = 330;
constexpr double kHandSpeed = 20;  // room units per frame

// g7_restart reads all of these values, so it must come last. Both counters at 0 also mark the
// visit's first task, the one with the start voice. The recipes are rebuilt on each entry because
// the seventh depends on the language.
void enter_room() {
  shell_globals().lvl = 0;
  G7Globals& g = g7_globals();
  g.levele = 0;
  g.map_col = build_map_col();
  g.randomize_position = true;
  g7_restart();
}

void add_hint_row() {
  HintRoomRules& r = hint_row("room_g7");
  r.place = [](controller_hand_help& c) {
    const HintGlobals& g = hint_globals();
    c.create_hand(g.good_x, g.good_y);
  };
  r.create = [](hand_help& h) { h.play("action_2_0", 0.5); };
  r.animation_end = [](hand_help& h) {
    if (h.animation() != "action_2_0") return;
    const banka* b = plat::eng().first<banka>();
    // The mixing can is looked up only when the hand is ready to move; with no target the hint
    // finishes with kRearm.
    if (!b) {
      h.finish(hand_help::kRearm);
      return;
    }
    h.play("action_2_1");
    h.move_to(b->x, b->y, kHandSpeed);
  };
  r.move_end = [](hand_help& h) { h.let_go(); };
}

}  // namespace

void register_g7(plat::Engine& engine) {
  plat::TypeRegistry::get().add(banka::static_type());
  plat::TypeRegistry::get().add(banka_idle::static_type());
  if (plat::RoomDef* room = engine.find_room("room_g7")) {
    // g7_restart leaves for the main menu when it finds no mixing can, so the can is placed with
    // the room and not by the set-up.
    room->place<banka>(kMixingCanX, kMixingCanY, banka::kDepth);
    room->on_create(enter_room);
  }
  register_restart_row("room_g7", g7_restart);
  set_game_over_step("room_g7", [] {
    plat::eng().with<banka>([](banka& b) {
      // After a right mix the can is frozen on a frame of "action". Paint cans take presses only
      // while it is in "idle", so without this the next task could not be played.
      set_anim(b, "idle");
      b.image_speed = 1;
    });
    return false;
  });
  add_hint_row();
  // One pick-up sound for each resting mixing can; outside room_g7 there is none.
  draggable_parent::set_drag_start_hook([] {
    plat::eng().with<banka>([](const banka& b) {
      if (b.sndoff) snd("gc_drag_start");
    });
  });
}
