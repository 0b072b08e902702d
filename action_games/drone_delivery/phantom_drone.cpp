/*
 * Turns the finger's movement into a drone's route. Each step the finger is kept inside the view
 * and off the corner controls, then the route grows towards it in equal steps, and each new point
 * is tested for parcels and the post office. The route itself and the drawing flags belong to the
 * owning drone, so nothing happens here unless that drone exists and has md set. Reaching the
 * office with the parcels collected starts the flight and removes this object.
 */
#include "action_games/drone_delivery/phantom_drone.h"

#include <algorithm>
#include <cmath>

#include "action_games/drone_delivery/box.h"
#include "action_games/drone_delivery/drone.h"
#include "action_games/drone_delivery/drone_math.h"
#include "action_games/drone_delivery/mail_controller.h"
#include "action_games/drone_delivery/mail_pieces.h"
#include "platform/gfx/collision.h"
#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/game_over/button_back.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shell/view/setup_view.h"

namespace {

constexpr int kMaxPush = 4000;  // px a finger can be pushed out of a corner

// Extends the route straight from (px, py) to (tx, ty) in steps; the last point is kept in px, py.
void extend(plat::Path& p, double& px, double& py, double tx, double ty, double step) {
  // Stops within one step of the target without adding the target itself: from 0 to 35 in steps of
  // 10 it adds 10, 20 and 30, and the next call carries on from 30.
  while (drone_math::distance(px, py, tx, ty) > step) {
    const double d = drone_math::distance(px, py, tx, ty);
    px += (tx - px) / d * step;
    py += (ty - py) / d * step;
    p.add_point(px, py);
  }
}

}  // namespace

void phantom_drone::on_create() {
  mtObj::on_create();
  if (mail_controller* c = mail_ctl()) sprite_index = c->spr_drone;
  image_alpha = 0.5;
  plat::skeletons().stop_on_frame(*this, 0);
  pre_x = x;
  pre_y = y;
  if (const auto m = plat::mask_box(*this)) sprite_radius = (m->right - m->left) / 2;
}

void phantom_drone::on_destroy() {
  plat::eng().with<box>([](box& b) { b.set_collected(false); });
}

drone* phantom_drone::owner() const { return plat::eng().find_as<drone>(parent); }

void phantom_drone::finger(double& fx, double& fy) const {
  const drone* d = owner();
  if (d && !d->phantom_md) {
    fx = d->mt_mouse_x;
    fy = d->mt_mouse_y;
    return;
  }
  // The parcel that resumed the route keeps its finger after the route has collected more.
  const box* held = nullptr;
  plat::eng().with<box>([&](const box& b) {
    if (b.md && !held) held = &b;
  });
  fx = held ? held->mt_mouse_x : mt_mouse_x;
  fy = held ? held->mt_mouse_y : mt_mouse_y;
}

void phantom_drone::on_touch_press() {
  drone* d = owner();
  if (!d || d->busy) return;
  resume();
}

void phantom_drone::resume() {
  drone* d = owner();
  if (!d) return;
  d->md = true;
  // Must be set before finger() is asked, which would otherwise return the drone's own touch,
  // overwritten just below with the phantom's place.
  d->phantom_md = true;
  d->mt_mouse_x = x;
  d->mt_mouse_y = y;
  if (plat::Path* p = plat::path_get(d->path)) {
    double fx = 0, fy = 0;
    finger(fx, fy);
    extend(*p, pre_x, pre_y, fx, fy, _dist);
  }
  if (uncollected(d->color) == 0) mail_arrow::show(true);
}

void phantom_drone::on_global_release() {
  if (drone* d = owner(); d && d->phantom_md) d->let_go();
}

void phantom_drone::on_step() {
  plat::Engine& e = plat::eng();
  drone* d = owner();
  if (!d || !d->md) return;
  plat::Path* route = plat::path_get(d->path);
  if (!route) return;
  mail_controller* ctl = mail_ctl();

  double fx = 0, fy = 0;
  finger(fx, fy);
  const ViewGlobals& v = view_globals();
  fx = std::clamp(fx, v.view_x, v.view_x + v.view_width);
  fy = std::clamp(fy, v.view_y, v.view_y + v.view_height);
  const double r = sprite_radius;
  if (const button_back* bb = e.first<button_back>()) {
    if (const auto m = plat::mask_box(*bb)) {
      // Slides the finger diagonally until the phantom clears either the button's left or its
      // lower edge. With radius 44, left edge 900 and bottom 100, a finger at (880, 90) ends after
      // 24 passes at (856, 114).
      for (int i = 0; i < kMaxPush && fx + r > m->left && fy - r < m->bottom; ++i) {
        fx -= 1;
        fy += 1;
      }
    }
  }
  if (services_globals().ad != 0) {
    const plat::RoomDef* room = e.room();
    const double bottom = (room ? room->height : 575) - v.view_y - v.banner_h;
    for (int i = 0; i < kMaxPush && fx - r < v.view_x + v.banner_w && fy + r > bottom; ++i) {
      fx += 1;
      fy -= 1;
    }
  }

  const mail* office = e.first<mail>();
  // Points stay _dist apart however fast the finger moves, so parcels along a quick swipe are
  // still tested: a jump of 95 px adds nine points and leaves 5 px for later.
  while (drone_math::distance(pre_x, pre_y, fx, fy) > _dist) {
    const double d0 = drone_math::distance(pre_x, pre_y, fx, fy);
    pre_x += (fx - pre_x) / d0 * _dist;
    pre_y += (fy - pre_y) / d0 * _dist;
    route->add_point(pre_x, pre_y);

    std::vector<plat::Instance*> under = plat::instance_place_list(*this, pre_x, pre_y, box::static_type());
    // x and y still hold the previous step's place here, as they are moved only after the loop.
    if (under.empty()) under = plat::instance_place_list(*this, x, y, box::static_type());
    for (plat::Instance* i : under) {
      box& b = static_cast<box&>(*i);
      // Colour is checked before the collected mark, so a parcel of another colour fails the route
      // at once.
      if (b.color != d->color) {
        d->fail();
        return;
      }
      if (b.collected) continue;
      // Taken after add_point, so the count includes the point at this parcel.
      d->last_right_package_points_count = route->count();
      d->last_right_package_x = pre_x;
      d->last_right_package_y = pre_y;
      last_box_id = b.id();
      b.set_collected(true);
      if (ctl) snd(ctl->snd_drone_phantom_box_pickup);
      if (uncollected(d->color) == 0) mail_arrow::show(true);
    }

    if (office && plat::place_meeting(*this, pre_x, pre_y, mail::static_type())) {
      mail_arrow::show(false);
      if (uncollected(d->color) > 0) {
        d->fail();
        return;
      }
      extend(*route, pre_x, pre_y, office->x, office->y, _dist);
      // A drone already following a path is not started again. Otherwise the cut marks are
      // cleared, as the route is now whole, and touch is switched off for all drones, not just
      // this one.
      if (!plat::path_following(*d)) {
        d->busy = true;
        d->last_right_package_points_count = -1;
        last_box_id = plat::kNoInstance;
        route->set_smooth(true);
        d->_speed = 0;
        plat::path_start(*d, d->path, 1);
        e.with<drone>([](drone& o) { o.mt_enable = false; });
      }
      d->md = false;
      d->phantom_md = false;
      hint_globals().help = false;
      if (controller_hand_help* c = e.first<controller_hand_help>()) c->alarm[0] = -1;
      // Removal also runs on_destroy, which clears the collected mark of every parcel.
      e.destroy(this);
      return;
    }
  }

  x = fx;
  y = fy;
  const int n = route->count();
  // Takes the heading from the last point but one, since the last lies within a step of the finger
  // and would make the angle jumpy. A route with fewer than two points uses the drone's own place.
  const double bx = n >= 2 ? route->point(n - 2).x : d->x;
  const double by = n >= 2 ? route->point(n - 2).y : d->y;
  if (bx != x || by != y) image_angle = drone_math::turn(image_angle, drone_math::direction(bx, by, x, y), 0.2);
}
