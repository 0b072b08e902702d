/*
 * Connects the drone game to its room, its restart and the shared hint system. The main work is
 * the hint: it picks an idle drone, plans a route past its own parcels to the office, and gives
 * that route to a help_drone. The hand's first animation then starts the flight, and the hand
 * follows the helper from there. Invisible markers stand in for the parcels while planning. A plan
 * that fails clears everything again and sets the alarm for another try.
 */
#include "action_games/drone_delivery/drone_delivery_register.h"

#include <algorithm>
#include <limits>

#include "action_games/drone_delivery/box.h"
#include "action_games/drone_delivery/drone.h"
#include "action_games/drone_delivery/drone_math.h"
#include "action_games/drone_delivery/help_drone.h"
#include "action_games/drone_delivery/mail_controller.h"
#include "action_games/drone_delivery/mail_pieces.h"
#include "action_games/drone_delivery/phantom_drone.h"
#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "platform/paths/potential.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/game_over/restart_game.h"
#include "shell/game_over/right_box.h"
#include "shell/game_over/wrong_box.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_rules.h"
#include "shell/sound/snd.h"

namespace {

constexpr int kWait = 8 * 60;     // frames before the hint tries again while a drone is on its way
constexpr int kRetry = 60;        // frames after a plan that found no way
constexpr double kPlanStep = 10;  // px
constexpr double kPlanFactor = 4;
// The markers are half as large again as the parcel images, so a planned route keeps more distance
// from parcels of other colours.
constexpr double kMarkerScale = 1.5;

void clear_hint(controller_hand_help& c, int delay) {
  plat::Engine& e = plat::eng();
  e.destroy_all<hand_help>();
  e.destroy_all<help_drone>();
  e.destroy_all<wrong_box>();
  e.destroy_all<right_box>();
  c.alarm[0] = delay;
}

void place_hint(controller_hand_help& c) {
  plat::Engine& e = plat::eng();
  // The hint needs a quiet field: no phantom, at least one drone, and none busy or away from its
  // start. Otherwise it tries again after kWait, 480 frames.
  bool waiting = e.exists<phantom_drone>() || !e.exists<drone>();
  e.with<drone>([&](drone& d) {
    if (d.busy || d.off_start()) waiting = true;
  });
  if (waiting) {
    c.alarm[0] = kWait;
    return;
  }
  drone* d = static_cast<drone*>(e.random_instance(drone::static_type()));
  const mail* office = e.first<mail>();
  if (!d || !office) {
    c.alarm[0] = kWait;
    return;
  }
  const plat::RoomDef* room = e.room();
  hand_help* hand = c.create_hand(d->x, d->y);
  // In the lower half of the room the hand is flipped upright: in a room 575 high, a drone at y
  // 400 gets the flipped hand.
  if (hand && room && d->y > room->height / 2.0) hand->image_yscale = -hand->image_yscale;
  const int row = d->color, blend = d->color_blend;
  help_drone* h = e.create<help_drone>(d->x, d->y, help_drone::kDepth, [&](help_drone& f) {
    f.color = row;
    f.color_blend = blend;
  });
  drone::paint(*h, blend);

  e.with<box>([&](box& b) {
    auto mark = [&](auto* m) {
      m->sprite_index = b.sprite_index;
      m->image_speed = 0;
      m->image_xscale = m->image_yscale = kMarkerScale;
      m->visible = false;  // shapes for the planner only
    };
    // Parcels of the drone's colour become stops, and the others become the obstacles that the
    // planner is given below.
    if (b.color == row) {
      mark(e.create<right_box>(b.x, b.y, b.depth));
    } else {
      mark(e.create<wrong_box>(b.x, b.y, b.depth));
    }
  });
  // Nearest first, each from the one before; a visited marker goes.
  double fx = h->x, fy = h->y;
  while (plat::Instance* m = e.nearest(right_box::static_type(), fx, fy)) {
    fx = m->x;
    fy = m->y;
    // The marker stands where its parcel does, so the nearest box is that parcel. Its id is
    // stored, since the marker itself is destroyed next, which also ends the loop.
    if (const plat::Instance* b = e.nearest(box::static_type(), fx, fy)) h->targets_list.push_back(b->id());
    e.destroy(m);
  }
  // The office comes last, after the parcels.
  h->targets_list.push_back(office->id());

  plat::Path* route = plat::path_get(h->path);
  const int leg = plat::path_add();
  const plat::PotentialSettings s{60, 5, 3, true};
  bool ok = route != nullptr;
  // The planner starts each leg from where the helper stands, so the helper is moved to every goal
  // in turn and put back at the drone afterwards.
  for (plat::InstId t : h->targets_list) {
    const plat::Instance* goal = e.find(t);
    if (!ok || !goal) break;
    if (!plat::potential_path(leg, *h, goal->x, goal->y, kPlanStep, kPlanFactor, wrong_box::static_type(), s)) {
      ok = false;
      break;
    }
    const plat::Path* l = plat::path_get(leg);
    // Later legs skip their first point, which repeats the end of the leg before: a leg of 5
    // points adds 4.
    for (int i = route->count() == 0 ? 0 : 1; i < l->count(); ++i) route->add_point(l->point(i).x, l->point(i).y);
    h->x = goal->x;
    h->y = goal->y;
  }
  plat::path_free(leg);
  if (!ok) {
    // Also removes the helper and the markers made for this attempt, so the next one starts fresh.
    clear_hint(c, kRetry);
    return;
  }
  h->x = d->x;
  h->y = d->y;
  // The dashes can be drawn only now that the route has all its legs.
  h->redraw();
  if (mail_ctl()) snd("en_drone_help_2");
}

void add_hint_row() {
  HintRoomRules& r = hint_row("room_g13");
  r.place = place_hint;
  r.create = [](hand_help& h) { h.play("action_2_0", 0.5); };
  // The hand rides on the helper; once the helper is gone it stays where it was.
  r.step = [](hand_help& h) {
    if (const help_drone* d = plat::eng().first<help_drone>()) {
      h.x = d->x;
      h.y = d->y;
    }
  };
  r.animation_end = [](hand_help& h) {
    // Only the end of the first animation starts the flight, so the end of another one cannot
    // restart it.
    if (h.animation() != "action_2_0") return;
    h.play("action_2_1");
    if (help_drone* d = plat::eng().first<help_drone>()) plat::path_start(*d, d->path, help_drone::kSpeed);
    h.image_speed = 0;
  };
  // Destroying the helper also removes the markers, through its on_destroy.
  r.remove = [](hand_help&) { plat::eng().destroy_all<help_drone>(); };
}

}  // namespace

void register_drone_delivery(plat::Engine& engine) {
  if (plat::RoomDef* room = engine.find_room("room_g13")) {
    // The controller first: the others take its images at their creation.
    room->place<mail_controller>(0, 0, 0);
    room->place<g13_bg>(512, 287.5, 100);
  }
  register_restart_row("room_g13", [] {
    // A restart deals a new task in the same room, so the loaded images and sounds stay in use.
    if (mail_controller* c = mail_ctl()) c->user_event(0);
  });
  add_hint_row();

  plat::TypeRegistry& t = plat::TypeRegistry::get();
  for (const plat::ObjectType* type :
       {&mail_controller::static_type(), &drone::static_type(), &phantom_drone::static_type(), &box::static_type(),
        &mail::static_type(), &mail_arrow::static_type(), &lane::static_type(), &box_unloaded::static_type(),
        &bg_cloud::static_type(), &helipad::static_type(), &g13_bg::static_type(), &g13_draw_path::static_type(),
        &help_drone::static_type()})
    t.add(*type);
}
