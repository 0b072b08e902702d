/*
 * Places the ocean game's controller and supplies its restart and its idle hint. The hint is a
 * chain in which each callback starts the next stage: the hand appears at the creature, plays an
 * animation, moves to the matching frame and lets go. It relies on the point and tint that g3_drag
 * publishes.
 */
#include "colour_games/g3/g3_register.h"

#include "colour_games/g3/g3_control.h"
#include "colour_games/g3/g3_frame.h"
#include "platform/runtime/engine.h"
#include "shell/game_over/restart_game.h"
#include "shell/globals.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/hints/hint_rules.h"

namespace {

constexpr int kSwimOutFrames = 180;  // the creatures swim out before the next task
constexpr double kHandSpeed = 20;    // px per frame

void restart(bool force) {
  g3_control* c = plat::eng().first<g3_control>();
  if (!c) return;
  if (shell_globals().game_over_show || force) {
    c->user_event(g3_control::kNewTask);
  } else {
    // In a 1024 px room a swim-out from x 160 to 1324 at 10 px per frame takes about 117 frames,
    // less than this wait.
    c->alarm[0] = kSwimOutFrames;
  }
}

// The hand takes the creature and drags it to the frame of its colour.
void add_hint_row() {
  HintRoomRules& r = hint_row("room_g3");
  r.place = [](controller_hand_help& c) {
    const HintGlobals& g = hint_globals();
    c.create_hand(g.good_x, g.good_y);
  };
  r.create = [](hand_help& h) { h.play("action_2_0", 0.5); };
  r.animation_end = [](hand_help& h) {
    if (h.animation() != "action_2_0") return;
    const g3_frame* goal = nullptr;
    plat::eng().with<g3_frame>([&](g3_frame& f) {
      // The colours differ within a task, so at most one frame fits. Without one the hint finishes
      // with no drag.
      if (!goal && f.image_blend == static_cast<int>(hint_globals().img_blend)) goal = &f;
    });
    if (!goal) {
      h.finish(hand_help::kRearm);
      return;
    }
    h.xx = goal->x;
    h.yy = goal->y;
    h.play("action_2_1");
    h.move_to(h.xx, h.yy, kHandSpeed);
  };
  r.move_end = [](hand_help& h) { h.let_go(); };
}

}  // namespace

void register_g3(plat::Engine& engine) {
  if (plat::RoomDef* room = engine.find_room("room_g3")) room->place<g3_control>(0, 0, 1);
  register_restart_row("room_g3", restart);
  add_hint_row();
}
