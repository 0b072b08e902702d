/*
 * Moves a creature through its states: fading in, waiting, held, gliding home, or matched and
 * gliding into its frame. While it is held, each step looks for a frame of the same tint under it,
 * and the end step undoes moves that leave the allowed area. Every glide runs on a path the
 * creature owns, and on_path_end decides what follows: wait again, ask the controller for the next
 * creature, or finish the task.
 */
#include "colour_games/g3/g3_drag.h"

#include <cmath>
#include <string>

#include "colour_games/g3/g3_control.h"
#include "colour_games/g3/g3_frame.h"
#include "platform/gfx/collision.h"
#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics.h"
#include "shell/game_over/button_back.h"
#include "shell/game_over/create_game_over.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/sound/snd.h"
#include "shell/view/setup_view.h"

g3_drag::~g3_drag() { free_glide(); }

void g3_drag::on_create() {
  draggable_parent::on_create();
  image_speed = 0;
  depth = -1;
  sel = false;
  HintGlobals& h = hint_globals();
  // The hint's hand starts from this point; on_step keeps it current until the match.
  h.good_x = x;
  h.good_y = y;
  alarm[0] = kTintDelay;
  h.help = false;
  if (controller_hand_help* c = plat::eng().first<controller_hand_help>()) c->alarm[0] = kHintDelay;
}

void g3_drag::on_destroy() { free_glide(); }

void g3_drag::on_timer(int n) {
  if (n == 0) hint_globals().img_blend = image_blend;
}

bool g3_drag::gliding() const { return plat::path_following(*this); }

void g3_drag::on_step() {
  draggable_parent::on_step();
  if (!g3_opaque(*this)) image_alpha += kFadeIn;
  if (sel) return;
  // Only one creature is unmatched at a time: the newest.
  HintGlobals& h = hint_globals();
  h.good_x = x;
  h.good_y = y;
  // A creature gliding home is not held, so it can cross its own frame without a match.
  if (drag == 0) return;
  // It may overlap several frames at once, so all of them are checked for its tint.
  for (plat::Instance* other : plat::instance_place_list(*this, x, y, g3_frame::static_type())) {
    auto* frame = static_cast<g3_frame*>(other);
    if (frame->image_blend == image_blend) {
      match(*frame);
      return;
    }
  }
}

void g3_drag::match(g3_frame& frame) {
  if (analytics* a = plat::eng().first<analytics>()) {
    a->g3_match_counter += 1;
    a->g3_match = true;
  }
  // The finger may stay down; its release then finds the creature matched.
  drag = 0;
  sel = true;
  frame.sel = true;
  snd("gc_drag_success");
  // The clip names spell one colour differently: "gray" plays "en_gc_grey", while "lightblue"
  // plays "en_gc_lightblue".
  snd("en_gc_" + (frame.color == "gray" ? std::string("grey") : frame.color), false, true);
  glide(frame.x, frame.y, kIntoFrame);
}

void g3_drag::on_end_step() {
  if (sel) return;
  if (plat::place_meeting(*this, x, y, button_back::static_type())) {
    x = xprevious;
    y = yprevious;
  }
  if (drag == 0) return;
  plat::Engine& e = plat::eng();
  const ViewGlobals& v = view_globals();
  const double w = e.gfx().image_width(sprite_index) * std::abs(image_xscale);
  const double h = e.gfx().image_height(sprite_index) * std::abs(image_yscale);
  // Each axis is undone on its own, so a creature pushed against an edge can still slide along it.
  // With a view from 0 to 1024 and a creature 200 wide, x stays between 170 and 854.
  if (x - w / 2 < v.view_x + kMargin || x + w / 2 > v.view_x + v.view_width - kMargin) x = xprevious;
  if (y + h / 2 > v.view_y + v.view_height - kMargin || y - h / 2 < v.view_y) y = yprevious;
}

void g3_drag::on_touch_press() {
  // Presses are refused until the fade-in is over and during a glide, so a creature on its way
  // home cannot be caught.
  if (sel || gliding() || !g3_opaque(*this)) return;
  depth = -2;
  draggable_parent::on_touch_press();
  snd("gc_drag_start");
}

void g3_drag::on_global_release() {
  if (drag != 0 && !sel) {
    snd("gc_drag_fail");
    glide(xstart, ystart, kBackHome);
  }
  draggable_parent::on_global_release();
}

// The path starts at the present position, so the creature does not jump. Any earlier path is
// released first, as path_ holds just one.
void g3_drag::glide(double tx, double ty, double speed) {
  free_glide();
  path_ = plat::path_add();
  plat::Path* p = plat::path_get(path_);
  p->add_point(x, y);
  p->add_point(tx, ty);
  plat::path_start(*this, path_, speed);
}

// Both on_destroy and the destructor come here; path_ at -1 makes the second call do nothing. The
// following is ended before its path is freed, and only while the engine and the instance still
// exist.
void g3_drag::free_glide() {
  if (path_ < 0) return;
  if (plat::has_engine() && alive()) plat::path_end(*this);
  plat::path_free(path_);
  path_ = -1;
}

void g3_drag::on_path_end() {
  free_glide();
  depth = -1;
  // Back home after a failed drop, the creature just waits for the next press.
  if (!sel) return;
  plat::Engine& e = plat::eng();
  const plat::RoomDef* room = e.room();
  const double room_w = room ? room->width : 1024;
  // The frames all stand inside a 1024 px room, while a swim-out ends at 1324, so the position
  // tells the two arrivals apart.
  if (x > room_w) {
    // The end of its swim-out.
    e.destroy(this);
    return;
  }
  bool open = false;
  e.with<g3_frame>([&](g3_frame& f) { open = open || !f.sel; });
  if (open) {
    if (g3_control* c = e.first<g3_control>()) c->user_event(g3_control::kNextCreature);
  } else {
    complete_task();
  }
}

void g3_drag::complete_task() {
  plat::Engine& e = plat::eng();
  const plat::RoomDef* room = e.room();
  const double room_w = room ? room->width : 1024;
  // This includes the creatures already in their frames; each keeps its height, and set 2 changes
  // to "spra_g3_2".
  e.with<g3_drag>([&](g3_drag& d) {
    d.sprite_index = e.gfx().find_image("spra_g3_" + std::to_string(d.set));
    d.image_index = 0;
    d.image_speed = 1;
    d.glide(room_w + kSwimBeyond, d.y, kSwimOut);
  });
  if (analytics* a = e.first<analytics>()) a->g3_task = true;
  e.destroy_all<g3_frame>();
  create_game_over();
}
