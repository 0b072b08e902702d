/*
 * Hooks the laundry into the room, restart, hint and analytics tables. On entry the first task's
 * bear and machine are held back until the intro voice ends; later tasks go through restart() and
 * skip that wait. The hint hand appears on a garment of the target colour, plays its first
 * animation, then moves to the machine and lets go.
 */
#include "colour_games/g8/g8_register.h"

#include <string>
#include <vector>

#include "colour_games/g8/bear_g8.h"
#include "colour_games/g8/control_g8.h"
#include "colour_games/g8/g8_globals.h"
#include "colour_games/g8/item_g8.h"
#include "colour_games/g8/stiralka.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics_hooks.h"
#include "shell/game_over/restart_game.h"
#include "shell/globals.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/hints/hint_rules.h"
#include "shell/sound/play_list.h"
#include "shell/sound/snd.h"

namespace {

constexpr double kHandSpeed = 15;

// The bear and the machine wait, invisible, until the intro voice has played.
void enter_room() {
  plat::Engine& e = plat::eng();
  // Collected first and deactivated afterwards, so the set of active instances does not change
  // while `with` is walking it.
  std::vector<plat::Instance*> waiting;
  e.with<bear_g8>([&](bear_g8& b) { waiting.push_back(&b); });
  e.with<stiralka>([&](stiralka& m) { waiting.push_back(&m); });
  for (plat::Instance* i : waiting) {
    // Alpha 0 makes both fade in through their own steps once activ() wakes them.
    i->image_alpha = 0;
    e.deactivate(i);
  }
  if (shell_globals().voice == 0) {
    activ();
    return;
  }
  play_list({sound_named("en_g8_washing_mashine_start")}, [](const std::vector<plat::Value>&) { activ(); });
}

void restart() {
  plat::Engine& e = plat::eng();
  // The old images go before event 1, which loads the next five under the same names. A name not
  // yet stored is skipped, and so is the placeholder.
  for (int i = 0; i < control_g8::kSlots; ++i) {
    const auto it = e.vars().find("item_" + std::to_string(i));
    if (it == e.vars().end()) continue;
    const int image = static_cast<int>(plat::value_number(it->second));
    if (g8_owned_image(image)) e.gfx().delete_image(image);
  }
  e.user_event_all<control_g8>(1);
}

// The last target garment found wins. A garment already taken has been destroyed, so after the
// first match the hint shows the other one; with none left no hand is made.
void place_hint(controller_hand_help& c) {
  const item_g8* last = nullptr;
  plat::eng().with<item_g8>([&](item_g8& i) {
    if (i.target) last = &i;
  });
  if (!last) return;
  HintGlobals& h = hint_globals();
  h.good_x = last->x;
  h.good_y = last->y;
  c.create_hand(last->x, last->y);
}

void hand_created(hand_help& hand) {
  hand.image_yscale = -1;
  if (hand.x > g8_room_centre().x) hand.image_xscale = -1;
  hand.play("action_2_0", 0.5);
}

void hand_ended(hand_help& hand) {
  const stiralka* m = plat::eng().first<stiralka>();
  if (!m) {
    hand.finish(hand_help::kRearm);
    return;
  }
  // Only the end of the first animation starts the move. When "action_2_1" ends the hand just
  // carries on, and reaching the machine is what makes it let go.
  if (hand.animation() != "action_2_0") return;
  hand.play("action_2_1");
  hand.move_to(m->x, m->y, kHandSpeed);
}

}  // namespace

void register_g8(plat::Engine& engine) {
  if (plat::RoomDef* room = engine.find_room("room_g8")) {
    room->place<control_g8>(0, 0, 0);
    room->on_create(enter_room);
  }
  register_restart_row("room_g8", restart);
  HintRoomRules& hint = hint_row("room_g8");
  hint.place = place_hint;
  hint.create = hand_created;
  hint.animation_end = hand_ended;
  hint.move_end = [](hand_help& hand) { hand.let_go(); };
  // Read through a function, so the analytics gets the count as it stands at the time of asking.
  install_hook_countMetrica(engine, [] { return g8_globals().countMetrica; });
}
