/*
 * Flies a half-transparent copy of a drone along a route that the hint's planner has filled in.
 * The path is made at creation and belongs to this object, as does the render target with the
 * dashes. Reaching the end releases the hand and destroys the object, which frees both and removes
 * the planner's markers.
 */
#include "action_games/drone_delivery/help_drone.h"

#include "action_games/drone_delivery/drone.h"
#include "action_games/drone_delivery/drone_math.h"
#include "action_games/drone_delivery/mail_controller.h"
#include "action_games/drone_delivery/mail_pieces.h"
#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/game_over/right_box.h"
#include "shell/game_over/wrong_box.h"
#include "shell/hints/hand_help.h"
#include "shell/view/setup_view.h"

help_drone::~help_drone() { release(); }

void help_drone::on_create() {
  if (mail_controller* c = mail_ctl()) sprite_index = c->spr_drone;
  image_alpha = 0.5;
  image_xscale = image_yscale = 0.5;
  // The pose is held at frame 0; only the position and angle change in flight.
  plat::skeletons().stop_on_frame(*this, 0);
  path = plat::path_add();
}

void help_drone::on_step() {
  if (!plat::path_following(*this)) return;
  const plat::Path* r = plat::path_get(path);
  if (!r) return;
  const double p = plat::path_position(*this);
  // The heading comes from a point 0.01 of the route behind; at position 0 there is none, and the
  // angle stays.
  const double back = p > 0.01 ? p - 0.01 : 0;
  if (p > back) {
    image_angle = drone_math::turn(image_angle, drone_math::direction(r->x_at(back), r->y_at(back), x, y), 0.2);
  }
}

void help_drone::redraw() {
  plat::Graphics& g = plat::eng().gfx();
  const ViewGlobals& v = view_globals();
  if (!g.target_exists(surface)) {
    surface = g.create_target(static_cast<int>(v.view_width), static_cast<int>(v.view_height));
  }
  if (!g.set_target(surface)) return;
  g.clear(plat::kBlack, 0);
  // Room positions are shifted by the view's corner: with the view at x 100, a point at 340 lands
  // at 240. on_draw adds the corner back.
  g13_draw_path::draw_dashes(path, 0, color_blend, -v.view_x, -v.view_y);
  g.reset_target();
}

void help_drone::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  // A missing target is rebuilt from the path, so the dashes do not depend on it lasting.
  if (!g.target_exists(surface)) redraw();
  const ViewGlobals& v = view_globals();
  if (g.target_exists(surface)) g.draw_target(surface, v.view_x, v.view_y);
  draw_self();
}

void help_drone::on_path_end() {
  plat::Engine& e = plat::eng();
  if (hand_help* h = e.first<hand_help>()) {
    h->let_go();
  }
  e.destroy(this);
}

void help_drone::on_destroy() {
  release();
  plat::eng().destroy_all<wrong_box>();
  plat::eng().destroy_all<right_box>();
}

void help_drone::release() {
  // Paths and targets can only be freed while the engine exists.
  if (!plat::has_engine()) return;
  if (path != -1) plat::path_free(path);
  path = -1;
  targets_list.clear();
  if (surface != -1) plat::eng().gfx().free_target(surface);
  surface = -1;
}
