/*
 * Connects room_g5 to the shell: its creation handler, its restart entry and its idle hand hint.
 * The hint's callbacks form a sequence: `place` puts the hand on a target, `step` waits for the
 * tap and sends it to the picture, and `move_end` starts the tapping again there.
 */
#include "colour_games/g5/g5_register.h"

#include <algorithm>

#include "colour_games/g5/btn_next.h"
#include "colour_games/g5/g5_color.h"
#include "colour_games/g5/g5_restart.h"
#include "colour_games/g5/picture.h"
#include "platform/runtime/engine.h"
#include "shell/game_over/restart_game.h"
#include "shell/globals.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/hints/hint_rules.h"
#include "shell/sound/snd.h"

namespace {

constexpr double kHandSpeed = 15;   // room units a frame
constexpr double kGlideFrame = 30;  // the tap's frame at which the hand glides off
constexpr double kTapAgainFrame = 12;
constexpr double kInset = 50;  // the glide ends this far inside the picture's box

void enter_room() {
  ShellGlobals& s = shell_globals();
  if (s.say_paint == 1) {
    // Cleared as it is used, so re-entering the room stays silent until the flag is set to 1
    // again.
    s.say_paint = 0;
    snd("en_g5_start_lets_color");
  }
  g5_restart();
}

// From a swatch into the picture, or onto the next button once it stands.
void add_hint_row() {
  HintRoomRules& r = hint_row("room_g5");
  r.place = [](controller_hand_help& c) {
    plat::Engine& e = plat::eng();
    const plat::Instance* on = e.first<btn_next>();
    if (!on) on = e.random_instance(g5_color::static_type());
    if (!on) return;
    hand_help* h = c.create_hand(on->x, on->y);
    h->image_xscale = -1;
  };
  r.step = [](hand_help& h) {
    plat::Engine& e = plat::eng();
    // `back` marks a hand that has already glided; without it the second tap would send the hand
    // off again. With a next button in the room the hand stays on its target.
    if (!h.animating() || h.frame() < kGlideFrame || h.back || e.exists<btn_next>()) return;
    h.image_speed = 0;
    double tx = hint_globals().good_x, ty = hint_globals().good_y;
    if (const picture* p = e.first<picture>()) {
      const plat::Box b = p->box();
      // A box 636 wide gives 50 plus a random 0 to 536. For a box narrower than 100 the maximum
      // holds the random range at zero instead of letting it go negative.
      tx = b.left + kInset + e.rng().random(std::max(0.0, b.right - b.left - 2 * kInset));
      ty = b.top + kInset + e.rng().random(std::max(0.0, b.bottom - b.top - 2 * kInset));
    }
    h.move_to(tx, ty, kHandSpeed);
  };
  r.move_end = [](hand_help& h) {
    h.set_frame(kTapAgainFrame);
    h.image_speed = 1;
    h.back = true;
  };
}

}  // namespace

void register_g5(plat::Engine& engine) {
  if (plat::RoomDef* room = engine.find_room("room_g5")) room->on_create(enter_room);
  register_restart_row("room_g5", [] { plat::eng().room_restart(); });
  add_hint_row();
  plat::TypeRegistry& types = plat::TypeRegistry::get();
  types.add(picture::static_type());
  types.add(btn_next::static_type());
}
