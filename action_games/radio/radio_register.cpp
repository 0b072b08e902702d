/*
 * Wires the radio game into the shell at registration time. It places the room's instances, adds
 * the rules for leaving, restarting and hinting, and registers the object types. The callbacks run
 * later and look up the live instances when called, so they hold no pointers between visits.
 */
#include "action_games/radio/radio_register.h"

#include "action_games/radio/colorwave.h"
#include "action_games/radio/equalizer.h"
#include "action_games/radio/indicator.h"
#include "action_games/radio/note_emitter.h"
#include "action_games/radio/radio.h"
#include "action_games/radio/radio_pieces.h"
#include "action_games/radio/radio_wheel.h"
#include "action_games/radio/required_color.h"
#include "action_games/radio/wheel_drag.h"
#include "platform/runtime/engine.h"
#include "shell/game_over/button_back.h"
#include "shell/game_over/restart_game.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_rules.h"
#include "shell/view/setup_view.h"

namespace {

constexpr double kHandSpeed = 15;  // room units a frame
// At 15 units a frame this drag takes 10 frames.
constexpr double kHandDrag = 150;  // px up or down the wheel

bool hinting_equalizer(plat::InstId target) { return plat::eng().find_as<equalizer>(target) != nullptr; }

// On the equalizer, a tap; otherwise a drag along the wheel toward the asked station.
void add_hint_row() {
  // The callbacks form a sequence: place puts the hand down, create picks its first animation,
  // animation_end starts the drag or finishes the tap, and move_end releases the hand.
  HintRoomRules& r = hint_row("room_g12");
  r.place = [](controller_hand_help& c) {
    plat::Engine& e = plat::eng();
    if (const equalizer* q = e.find_as<equalizer>(c.target)) {
      c.create_hand(q->x, q->y);
      return;
    }
    e.with<radio_wheel>([&](radio_wheel& w) {
      plat::Graphics& g = e.gfx();
      const double hw = w.sprite_index != -1 ? g.image_width(w.sprite_index) : 0;
      const double hh = w.sprite_index != -1 ? g.image_height(w.sprite_index) : 0;
      if (hand_help* h = c.create_hand(w.x + hw / 2, w.y + hh / 2)) {
        h->image_xscale = -h->image_xscale;
        // Gives the hand the station's id, which animation_end needs to choose up or down.
        h->target = c.target;
      }
    });
  };
  r.create = [](hand_help& h) {
    const controller_hand_help* c = plat::eng().first<controller_hand_help>();
    // Reads the controller's target, not the hand's, because place fills the hand's only after
    // create_hand returns.
    h.play(c && hinting_equalizer(c->target) ? "action_0" : "action_2_0", 0.5);
  };
  r.animation_end = [](hand_help& h) {
    const std::string a = h.animation();
    if (a == "action_2_0") {
      plat::Engine& e = plat::eng();
      const indicator* needle = e.first<indicator>();
      const plat::Instance* station = e.find(h.target);
      h.play("action_2_1");
      // A station to the right of the needle means a drag up: needle 180 and station 300 take a
      // hand at y 400 to 250. Otherwise, or when either is missing, it goes down.
      const bool up = needle && station && needle->x < station->x;
      h.move_to(h.x, h.y + (up ? -kHandDrag : kHandDrag), kHandSpeed);
    } else if (a == "action_0") {
      h.finish(radio::kEqualizerHintDelay);
    }
  };
  r.move_end = [](hand_help& h) { h.let_go(); };
}

// Uses the same event as the first task, so a restart keeps the loaded pack and the colour bag.
void radio_restart() {
  if (radio* r = plat::eng().first<radio>()) r->user_event(0);
}

}  // namespace

void register_radio(plat::Engine& engine) {
  // If the room is not found only the placements are skipped; the rows and types below are still
  // registered.
  if (plat::RoomDef* room = engine.find_room("room_g12")) {
    // The controller first: the others take its images at their creation; the scale before the needle.
    room->place<radio>(512, 520, 10);
    room->place<radio_bg>(512, 287.5, 100);
    room->place<table>(512, 1000, 50);
    room->place<wave_panel>(120, 120, 0);
    room->place<indicator>(131, 156.5, indicator::kDepth);
    room->place<radio_wheel>(790, 180, -3);
    room->place<arrow_up>(840, 174, -3);
    room->place<arrow_down>(840, 426, -3);
    room->place<equalizer>(500, 330, equalizer::kDepth);
    room->place<required_color>(215, 330, required_color::kDepth);
    room->place<note_emitter>(500, 250, note_emitter::kDepth);
    // Created by room code because its y is the view's, read when the room is made instead of at
    // registration.
    room->on_create([] {
      plat::eng().create<wheel_drag>(wheel_drag::kLeft, view_globals().view_y, wheel_drag::kDepth);
    });
  }
  back_row("room_g12").prepare = [] {
    // Set before leaving so that radio::on_step does not start the station's stream again once it
    // stops.
    if (radio* r = plat::eng().first<radio>()) r->exiting = true;
  };
  register_restart_row("room_g12", radio_restart);
  add_hint_row();

  plat::TypeRegistry& t = plat::TypeRegistry::get();
  for (const plat::ObjectType* type :
       {&radio::static_type(), &radio_bg::static_type(), &table::static_type(), &wave_panel::static_type(),
        &indicator::static_type(), &radio_wheel::static_type(), &arrow_up::static_type(),
        &arrow_down::static_type(), &equalizer::static_type(), &eq_column::static_type(),
        &required_color::static_type(), &note_emitter::static_type(), &colorwave::static_type(),
        &wheel_drag::static_type()})
    t.add(*type);
}
