/*
 * Takes a drone from the first press to its exit at the right edge. While idle it owns a route
 * that begins at its own position and can be cut back or dropped. Once `busy` is set, on_step runs
 * one phase a frame: the office, the flight to a parcel, the return to the route, or the route
 * itself. The phases hand over through `picking_up_box`, `continue_path_from`, `unloading` and
 * `state`, so their order in on_step matters. The path is owned by the drone and freed once, with
 * -1 meaning none.
 */
#include "action_games/drone_delivery/drone.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "action_games/drone_delivery/box.h"
#include "action_games/drone_delivery/drone_math.h"
#include "action_games/drone_delivery/mail_controller.h"
#include "action_games/drone_delivery/mail_pieces.h"
#include "action_games/drone_delivery/phantom_drone.h"
#include "platform/gfx/collision.h"
#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/sound/snd.h"
#include "shell/view/setup_view.h"

namespace {

using drone_math::clamp;
using drone_math::distance;

constexpr double kBehind = 0.001;   // route share behind the drone that gives its heading
constexpr double kResumeStep = 0.01;
constexpr double kTurn = 0.2;
constexpr double kNoseUp = 90;
// Shrinking a parcel from 1 by 0.2 three times gives slightly more than 0.4 in floating point;
// this tolerance lets it count as 0.4.
constexpr double kDoneEps = 1e-5;

}  // namespace

int uncollected(int color) {
  int n = 0;
  plat::eng().with<box>([&](box& b) {
    if (b.color == color && !b.collected) ++n;
  });
  return n;
}

drone::~drone() { release(); }

void drone::paint(plat::Instance& inst, int colour, double alpha) {
  plat::SkeletonState* s = plat::skeletons().state(inst);
  // An instance without a skeleton state is left unpainted.
  if (!s) return;
  for (int i = 0; i <= 8; ++i) s->set_slot_colour("color_" + std::to_string(i), colour, alpha);
}

void drone::on_create() {
  mtObj::on_create();
  if (mail_controller* c = mail_ctl()) sprite_index = c->spr_drone;
  if (plat::SkeletonState* s = plat::skeletons().state(*this)) {
    if (const auto b = s->bone_local("spine")) {
      spine["x"] = b->x;
      spine["y"] = b->y;
    }
  }
}

bool drone::off_start() const { return std::abs(x - xstart) > 0.5 || std::abs(y - ystart) > 0.5; }

void drone::drop_route() {
  if (path != -1) plat::path_free(path);
  path = -1;
  last_right_package_points_count = -1;
}

void drone::on_touch_press() {
  if (busy) return;
  plat::Engine& e = plat::eng();
  md = true;
  e.destroy_all<phantom_drone>();
  const int blend = color_blend;
  const int row = color;
  const plat::InstId me = id();
  phantom_drone* p = e.create<phantom_drone>(mt_mouse_x, mt_mouse_y, phantom_drone::kDepth, [&](phantom_drone& f) {
    f.parent = me;
    f.color = row;
  });
  paint(*p, blend);
  // This loop covers the pressed drone too, so it has to run before path_add; afterwards it would
  // free the new route at once.
  e.with<drone>([](drone& o) {
    if (!o.busy) o.drop_route();
  });
  path = plat::path_add();
  if (plat::Path* r = plat::path_get(path)) r->add_point(x, y);
}

void drone::on_global_release() { let_go(); }

void drone::let_go() {
  // Both the drone and a pressed parcel can report the same release, and the first call clears
  // `md`, so the second does nothing. After fail() the release is silent for the same reason.
  if (!md) return;
  md = false;
  phantom_md = false;
  mail_arrow::show(false);
  if (!busy) snd("gc_drag_fail");
  user_event(0);
}

void drone::fail() {
  md = false;
  phantom_md = false;
  user_event(0);
  if (mail_controller* c = mail_ctl()) snd(c->snd_drone_phantom_fail);
  mail_arrow::show(false);
}

void drone::on_user_event(int n) {
  if (n != 0) return;
  plat::Engine& e = plat::eng();
  phantom_drone* p = e.first<phantom_drone>();
  // A phantom that belongs to another drone is left alone.
  if (p && p->parent != id()) p = nullptr;
  // With a right parcel already reached, the route is kept up to it and the phantom moves back
  // there to wait. Without one the whole route goes, and the phantom with it.
  if (last_right_package_points_count != -1) {
    if (p) {
      p->x = p->pre_x = last_right_package_x;
      p->y = p->pre_y = last_right_package_y;
    }
    // The count is turned into the index of the last point to keep: 12 points give 11.
    if (plat::Path* r = plat::path_get(path)) r->delete_after(last_right_package_points_count - 1);
    return;
  }
  // A busy drone still needs its route to fly on.
  if (!busy) drop_route();
  if (p) e.destroy(p);
}

void drone::set_scale(double s) {
  image_xscale = s;
  image_yscale = s;
}

// Closes only a share of the gap, so it nears `to` without landing on it; from 1 toward 0.7 with
// share 0.1 the first step gives 0.97. Callers that need the exact scale test for a small gap and
// then call set_scale.
void drone::ease_scale(double to, double share) { set_scale(image_xscale + (to - image_xscale) * share); }

void drone::fly_sound() {
  // A looping request for the playing loop leaves it playing.
  if (mail_controller* c = mail_ctl(); c && c->snd_drone_fly != -1) snd(c->snd_drone_fly, true);
}

// One frame on the route: heading, speed, then the search for a parcel. Finding one ends the path
// following and stores where to rejoin, which fly_to_box and return_to_route use in the next
// frames.
void drone::follow_route() {
  plat::Engine& e = plat::eng();
  const plat::Path* r = plat::path_get(path);
  if (!r) return;
  const double p = plat::path_position(*this);
  const double back = std::max(0.0, p - kBehind);
  // At the very start there is no earlier point to take a heading from, so the angle stays.
  if (p > back) {
    image_angle = drone_math::turn(image_angle, drone_math::direction(r->x_at(back), r->y_at(back), x, y), kTurn);
  }
  const double left = r->length() * (1 - p);
  // On a route 1000 long, position 0.9 leaves 100, which is within kSlowDown, so the drone loses
  // 0.2 a frame but keeps at least 1.
  _speed = clamp(_speed + (left <= kSlowDown ? -0.2 : 0.2), 1, _speed_max);
  plat::set_path_speed(*this, _speed);
  fly_sound();

  // The nearest parcel of its colour within reach; any other comes within reach again next frame.
  box* pick = nullptr;
  double best = std::numeric_limits<double>::max();
  e.with<box>([&](box& b) {
    if (b.color != color || b.consume || b.taken) return;
    const double d = distance(x, y, b.x, b.y);
    if (d < kReach || plat::hit_instance(*this, x, y, b)) {
      if (d < best) {
        best = d;
        pick = &b;
      }
    }
  });
  if (pick) {
    // Marked at once so that the parcel is not picked again while the flight to it is still going
    // on.
    pick->taken = true;
    // The types are stored in pickup order, and at_office unloads them from the front.
    boxes.push_back(pick->box_type);
    plat::path_end(*this);
    picking_up_box = true;
    target_box = pick->id();
    // Looks for the place to rejoin the route. The circle around the parcel has the drone's
    // present route point on its rim, and the scan goes ahead in steps of 0.01 until a sample
    // falls outside. The sample farthest from the parcel wins. With radius 80 and distances 70,
    // 60, 75, 90, the third is taken, so the drone resumes at p + 0.03. If the first sample is
    // already outside, it resumes at p.
    const double radius = distance(pick->x, pick->y, r->x_at(p), r->y_at(p));
    double resume = p, far = -1;
    // The 1e-9 lets the end of the route be sampled although repeated adding of 0.01 may overshoot
    // 1 slightly.
    for (double q = p + kResumeStep; q <= 1 + 1e-9; q += kResumeStep) {
      const double d = distance(pick->x, pick->y, r->x_at(q), r->y_at(q));
      if (d > radius) break;
      if (d > far) {
        far = d;
        resume = q;
      }
    }
    continue_path_from = resume;
    if (resume != p) {
      const double rx = r->x_at(resume), ry = r->y_at(resume);
      double nearest = std::numeric_limits<double>::max();
      // Turns the resume position into the nearest point index, the mark that on_step moves
      // `draw_path_from` up to during the detour.
      for (int i = 0; i < r->count(); ++i) {
        const double d = distance(rx, ry, r->point(i).x, r->point(i).y);
        if (d < nearest) {
          nearest = d;
          draw_path_from_temp = i;
        }
      }
    }
  } else {
    // At full speed 10 this advances by 1 a frame, at speed 5 by 0.5.
    draw_path_from += _speed / 10;
  }
  if (image_xscale < initial_image_scale) ease_scale(initial_image_scale, 0.05);
}

void drone::fly_to_box() {
  box* b = plat::eng().find_as<box>(target_box);
  fly_sound();
  // If the parcel has gone, the pickup is dropped; `continue_path_from` is still set, so the next
  // frame heads back to the route.
  if (!b) {
    picking_up_box = false;
    target_box = plat::kNoInstance;
    return;
  }
  const double d = distance(x, y, b->x, b->y);
  // Moves only while the distance is at least one step, so the drone cannot overshoot. As the
  // speed is 1 or more here, the division never meets a zero distance.
  if (d >= _speed) {
    x += (b->x - x) / d * _speed;
    y += (b->y - y) / d * _speed;
    _speed = clamp(_speed - 0.8, 1, _speed_max);
    image_angle = drone_math::turn(image_angle, drone_math::direction(x, y, b->x, b->y), kTurn);
    return;
  }
  x = b->x;
  y = b->y;
  // The drone first sinks to within 0.05 of its smallest scale, and only then is the parcel told
  // to shrink.
  if (image_xscale > min_image_scale + 0.05) {
    ease_scale(min_image_scale, 0.1);
    return;
  }
  set_scale(min_image_scale);
  b->consume = true;
  // The parcel shrinks in its own step, so this branch is reached again each frame until it is
  // down to 0.4. The drone then leaves, and the parcel finishes shrinking by itself.
  if (b->image_xscale <= 0.4 + kDoneEps) {
    picking_up_box = false;
    target_box = plat::kNoInstance;
    if (mail_controller* c = mail_ctl()) snd(c->snd_drone_box_pickup);
  }
}

void drone::return_to_route() {
  const plat::Path* r = plat::path_get(path);
  fly_sound();
  if (!r) {
    // Without a route there is nothing to rejoin, and -1 stops on_step from coming back here.
    continue_path_from = -1;
    return;
  }
  const double tx = r->x_at(continue_path_from), ty = r->y_at(continue_path_from);
  const double d = distance(x, y, tx, ty);
  if (d >= _speed) {
    x += (tx - x) / d * _speed;
    y += (ty - y) / d * _speed;
    _speed = clamp(_speed + 0.2, 1, _speed_max);
    ease_scale(initial_image_scale, 0.05);
    image_angle = drone_math::turn(image_angle, drone_math::direction(x, y, tx, ty), kTurn);
    return;
  }
  x = tx;
  y = ty;
  plat::path_start(*this, path, _speed);
  // Set after path_start so that the flight goes on from the stored place. Clearing
  // `continue_path_from` then lets on_step call follow_route again.
  plat::set_path_position(*this, continue_path_from);
  continue_path_from = -1;
}

void drone::on_path_end() {
  // Only a flying drone that has no office state yet joins the queue, so a path end cannot enter
  // it twice.
  if (!busy || unloading || state != -1) return;
  plat::Engine& e = plat::eng();
  drop_route();
  if (mail* m = e.first<mail>()) {
    x = m->x;
    m->queue.push_back(id());
    m->user_event(0);
  }
  e.with<drone>([](drone& o) {
    if (!o.busy) o.mt_enable = true;
  });
}

// Works through the stay at the office. State 0 shrinks the drone and says its colour, 2 moves it
// to the office and unloads, and 3 flies it away. State 1 waits, easing toward `queue_y`, and is
// not left from here.
void drone::at_office() {
  plat::Engine& e = plat::eng();
  mail* m = e.first<mail>();
  mail_controller* c = mail_ctl();
  _speed = std::max(_speed - 0.8, 0.0);
  if (state != 3) image_angle = drone_math::turn(image_angle, kNoseUp, kTurn);
  switch (state) {
    case 0:
      if (image_xscale > unloading_image_scale + 0.03) {
        ease_scale(unloading_image_scale, 0.1);
        break;
      }
      set_scale(unloading_image_scale);
      state = 2;
      if (const std::string clip = drone_colour_clip(color); !clip.empty()) snd(clip);
      if (c && c->snd_drone_fly != -1) game_audio().stop(c->snd_drone_fly);
      break;
    case 1:
      if (image_xscale > unloading_image_scale + 0.03) ease_scale(unloading_image_scale, 0.1);
      y += (queue_y - y) * 0.1;
      break;
    case 2: {
      if (!m) break;
      if (std::abs(y - m->y) > 3) {
        y += (m->y - y) * 0.1;
        break;
      }
      y = m->y;
      bool riding = false;
      plat::Graphics& g = e.gfx();
      e.with<box_unloaded>([&](box_unloaded& u) {
        const double h = u.sprite_index != -1 ? g.image_height(u.sprite_index) : 0;
        // The next parcel waits until those on the belt are clear. With an image 60 high the gap
        // must reach 70: for an office at 420, a parcel at 355 still blocks and one at 350 does
        // not.
        if (m->y - u.y < h + 10) riding = true;
      });
      if (riding) break;
      int type = 0;
      if (!boxes.empty()) {
        type = boxes.front();
        boxes.pop_front();
      }
      const int blend = color_blend;
      int image = -1;
      if (c) {
        const int tops[] = {c->spr_box_top_0, c->spr_box_top_1, c->spr_box_top_2};
        image = type >= 0 && type <= 2 && g.image_exists(tops[type]) ? tops[type] : c->spr_box_top_0;
      }
      e.create<box_unloaded>(m->x, m->y, box_unloaded::kDepth, [&](box_unloaded& u) {
        u.color_blend = blend;
        u.sprite_index = image;
      });
      if (c) snd(c->snd_drone_box_unload);
      // One parcel is put out per pass; the last one sends the drone off and notifies the office.
      if (boxes.empty()) {
        state = 3;
        m->user_event(0);
      }
      break;
    }
    case 3: {
      fly_sound();
      x += 2;
      if (image_xscale < initial_image_scale) ease_scale(initial_image_scale, 0.01);
      const ViewGlobals& v = view_globals();
      const auto box = plat::mask_box(*this);
      const double left_edge = box ? box->left : x;
      // Tests the left edge of the mask rather than x, so the whole body has left the view first.
      if (left_edge > v.view_x + v.view_width) {
        if (c && c->snd_drone_fly != -1) game_audio().stop(c->snd_drone_fly);
        unloading = false;
        // Destroyed before the controller is told, because end_check looks for remaining drones
        // and must not find this one.
        e.destroy(this);
        if (c) c->user_event(1);
      }
      break;
    }
    default:
      break;
  }
}

void drone::on_step() {
  if (busy) {
    if (unloading) {
      at_office();
      // at_office may have destroyed this drone, so nothing more is done with it.
      if (!alive()) return;
    } else if (picking_up_box) {
      // A pickup sets both `picking_up_box` and `continue_path_from`, so the parcel has to be
      // tested first.
      fly_to_box();
    } else if (continue_path_from >= 0) {
      return_to_route();
    } else if (plat::path_following(*this)) {
      follow_route();
    }
    // The flight off the route does not advance the mark, so it catches up here by one point a
    // frame.
    if (!unloading && (picking_up_box || continue_path_from >= 0) && draw_path_from < draw_path_from_temp) {
      draw_path_from += 1;
    }
  }
  depth = image_xscale < 0.9 ? kSmallDepth : kDepth;
  if (plat::SkeletonState* s = plat::skeletons().state(*this); s && !spine.empty()) s->set_bone_x("spine", _speed * 8);
}

void drone::on_room_end() {
  plat::eng().destroy(this);
  release();
}

void drone::on_destroy() { release(); }

void drone::release() {
  boxes.clear();
  spine.clear();
  // The destructor can run when the engine is gone, and then the path must not be touched. Setting
  // -1 afterwards makes repeated calls from on_destroy, on_room_end and the destructor harmless.
  if (path != -1 && plat::has_engine()) plat::path_free(path);
  path = -1;
}
