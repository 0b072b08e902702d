/*
 * Runs the unloading at the post office and draws the scenery around it. A dropped parcel climbs
 * one pixel a step while the belt scrolls under it. On reaching the office it fires the office's
 * event 0, which brings up the next waiting drone, and then the controller's event 1. Pieces that
 * look up an image at creation borrow the controller's, and without a controller they keep the
 * sprite they had.
 */
#include "action_games/drone_delivery/mail_pieces.h"

#include <cmath>

#include "action_games/drone_delivery/drone.h"
#include "action_games/drone_delivery/mail_controller.h"
#include "platform/gfx/collision.h"
#include "platform/paths/path.h"
#include "platform/runtime/engine.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/view/setup_view.h"

void mail::on_create() {
  if (mail_controller* c = mail_ctl()) sprite_index = c->spr_mail;
}

void mail::on_user_event(int n) {
  if (n != 0) return;
  plat::Engine& e = plat::eng();
  std::vector<drone*> waiting;
  // Ids that no longer resolve to a drone drop out of the line here.
  for (plat::InstId id : queue) {
    if (drone* d = e.find_as<drone>(id)) waiting.push_back(d);
  }
  bool taken = false;
  // Drones in line are marked unloading too, but in state 1, so only states 0 and 2 mean the
  // office is occupied.
  e.with<drone>([&](drone& d) {
    if (d.unloading && (d.state == 0 || d.state == 2)) taken = true;
  });
  // Places count from `from`, so the first drone in line stands one gap below the office whether
  // or not a head was taken off: with a free office waiting[1] gets one gap and waiting[2] two.
  auto line_up = [&](size_t from) {
    for (size_t i = from; i < waiting.size(); ++i) {
      drone& d = *waiting[i];
      d.unloading = true;
      d.state = 1;
      d.queue_y = y + drone::kQueueGap * static_cast<double>(i - from + 1);
    }
  };
  if (taken) {
    line_up(0);
    queue.clear();
    for (drone* d : waiting) queue.push_back(d->id());
    return;
  }
  if (waiting.empty()) {
    queue.clear();
    return;
  }
  drone& head = *waiting.front();
  head.unloading = true;
  head.state = 0;
  if (controller_hand_help* c = e.first<controller_hand_help>()) c->alarm[0] = mail_controller::kHintDelay;
  line_up(1);
  queue.clear();
  for (size_t i = 1; i < waiting.size(); ++i) queue.push_back(waiting[i]->id());
}

void mail_arrow::on_create() {
  if (mail_controller* c = mail_ctl()) sprite_index = c->spr_mail_arrow;
  visible = false;
  image_xscale = image_yscale = 0.5;
}

void mail_arrow::show(bool on) {
  plat::eng().with<mail_arrow>([on](mail_arrow& a) { a.visible = on; });
}

void mail_arrow::on_step() {
  if (!visible) return;
  const double goal = up ? ystart - kRise : ystart;
  // A tenth of the remaining way per step would never quite arrive, so the arrow turns round once
  // within 2 px; the first 50 px rise takes 31 steps.
  y += (goal - y) * 0.1;
  if (std::abs(goal - y) < 2) up = !up;
}

lane::~lane() { release(); }

void lane::on_create() {
  if (mail_controller* c = mail_ctl()) sprite_index = c->spr_lane;
}

void lane::on_step() {
  if (!plat::eng().exists<box_unloaded>() || sprite_index == -1) return;
  offset -= 1;
  // Starts over before the image's lower edge climbs into the window: an image 200 high scrolls to
  // offset -134 and, on reaching -135, jumps back to 0.
  if (plat::eng().gfx().image_height(sprite_index) + offset < kHeight) offset = 0;
}

void lane::on_draw() {
  if (sprite_index == -1) return;
  plat::Graphics& g = plat::eng().gfx();
  if (!g.target_exists(target)) target = g.create_target(g.image_width(sprite_index), kHeight);
  if (!g.set_target(target)) return;
  g.clear(plat::kBlack, 0);
  g.draw_image(sprite_index, 0, 0, offset);
  g.reset_target();
  g.draw_target(target, x, y);
}

void lane::on_room_end() {
  plat::eng().destroy(this);
  release();
}

void lane::release() {
  // Reached from both room end and the destructor, so the handle is cleared after freeing and the
  // engine may already be gone.
  if (target != -1 && plat::has_engine()) plat::eng().gfx().free_target(target);
  target = -1;
}

void box_unloaded::on_create() { image_speed = 0; }

void box_unloaded::on_step() {
  plat::Engine& e = plat::eng();
  y -= 1;
  mail* m = e.first<mail>();
  const auto b = plat::mask_box(*this);
  const double bottom = b ? b->bottom : y;
  if (m && bottom <= m->y - kGoesIn) {
    e.destroy(this);
    m->user_event(0);
    if (mail_controller* c = mail_ctl()) c->user_event(1);
  } else if (!m) {
    e.destroy(this);
  }
}

void box_unloaded::on_draw() {
  if (sprite_index == -1) return;
  plat::Graphics& g = plat::eng().gfx();
  // Frame 0 takes the parcel's colour; a second frame is laid over it untinted.
  g.draw_image(sprite_index, 0, x, y, image_xscale, image_yscale, image_angle, color_blend, image_alpha);
  if (g.image_frames(sprite_index) > 1) g.draw_image(sprite_index, 1, x, y, image_xscale, image_yscale, image_angle);
}

void bg_cloud::on_create() {
  if (mail_controller* c = mail_ctl()) sprite_index = c->spr_bg_clouds;
  image_speed = 0;
}

void bg_cloud::on_step() {
  const ViewGlobals& v = view_globals();
  const auto b = plat::mask_box(*this);
  if ((b ? b->left : x) > v.view_x + v.view_width) plat::eng().destroy(this);
}

void helipad::on_create() {
  if (mail_controller* c = mail_ctl()) sprite_index = c->spr_helipad;
}

void g13_bg::on_create() {
  if (mail_controller* c = mail_ctl()) sprite_index = c->spr_mail_bg;
}

void g13_draw_path::draw_dashes(int path, double from, int colour, double dx, double dy) {
  const plat::Path* r = plat::path_get(path);
  if (!r || r->count() <= 1) return;
  plat::Graphics& g = plat::eng().gfx();
  g.set_colour(colour);
  // Joins points in pairs, 0-1, 2-3 and so on, leaving the stretches between blank. With `from` at
  // 4, i = 1 and 3 are skipped and the first dash runs from point 4 to 5.
  for (int i = 1; i < r->count(); i += 2) {
    if (i <= from) continue;
    const plat::PathPoint a = r->point(i - 1), b = r->point(i);
    g.draw_line(a.x + dx, a.y + dy, b.x + dx, b.y + dy, kWidth);
  }
  g.set_colour(plat::kWhite);
}

void g13_draw_path::on_draw() {
  plat::eng().with<drone>([](drone& d) { draw_dashes(d.path, d.draw_path_from, d.color_blend); });
}
