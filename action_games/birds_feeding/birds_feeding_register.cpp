/*
 * Hooks the game into the shell: it places the controller in its room, makes a restart raise
 * custom event 1 on it, and supplies the callbacks of the hand hint. The callbacks capture nothing
 * and look up the bird and seeds afresh, as these come and go between calls.
 */
#include "action_games/birds_feeding/birds_feeding_register.h"

#include "action_games/birds_feeding/bird.h"
#include "action_games/birds_feeding/birds_controller.h"
#include "action_games/birds_feeding/birds_pieces.h"
#include "action_games/birds_feeding/mini_bird.h"
#include "action_games/birds_feeding/seed.h"
#include "platform/runtime/engine.h"
#include "shell/game_over/restart_game.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_rules.h"

namespace {

constexpr double kHandSpeed = 15;  // room units a frame

// Takes hold of the first seed of the bird's colour and carries it to the beak.
void add_hint_row() {
  HintRoomRules& r = hint_row("room_g11");
  r.place = [](controller_hand_help& c) {
    plat::Engine& e = plat::eng();
    const bird* b = e.first<bird>();
    if (!b) return;
    seed* found = nullptr;
    e.with<seed>([&](seed& s) {
      if (!found && s.color == b->color) found = &s;
    });
    if (!found) return;
    // Keeps the seed's id, not its pointer, because the seed may be destroyed while the hand is
    // up; find() then yields nothing and the hand stays where it was.
    if (hand_help* h = c.create_hand(found->x, found->y)) h->target = found->id();
  };
  r.create = [](hand_help& h) { h.play("action_2_0", 0.5); };
  r.step = [](hand_help& h) {
    if (h.animation() != "action_2_0") return;
    if (const plat::Instance* s = plat::eng().find(h.target)) {
      h.x = s->x;
      h.y = s->y;
    }
  };
  // The end of "action_2_0" turns following into carrying. The name check stops the end of
  // "action_2_1" from starting the move again. At 15 units a frame, 300 units take 20 frames.
  r.animation_end = [](hand_help& h) {
    if (h.animation() != "action_2_0") return;
    const bird* b = plat::eng().first<bird>();
    h.play("action_2_1");
    if (b) h.move_to(b->beak_x(), b->beak_y(), kHandSpeed);
  };
  r.move_end = [](hand_help& h) { h.let_go(); };
}

}  // namespace

void register_birds_feeding(plat::Engine& engine) {
  if (plat::RoomDef* room = engine.find_room("room_g11")) room->place<birds_controller>(0, 0, 0);
  register_restart_row("room_g11", [] { plat::eng().user_event_all<birds_controller>(1); });
  add_hint_row();

  plat::TypeRegistry& t = plat::TypeRegistry::get();
  for (const plat::ObjectType* type :
       {&birds_controller::static_type(), &bird::static_type(), &mini_bird::static_type(), &seed::static_type(),
        &g11_bg::static_type(), &bush::static_type(), &wire::static_type()})
    t.add(*type);
}
