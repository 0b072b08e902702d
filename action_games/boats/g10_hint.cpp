/*
 * Plans a hint route once and sends a ghost boat along it. The track moves the controller's probe
 * straight toward the berth, bends it round stones with the walker's own round_stone(), and stores
 * the points in a path it owns. The ghost sails that path, so the two are destroyed together: a
 * second after the ghost arrives, or as soon as the controller's `hint` is false.
 */
#include "action_games/boats/g10_hint.h"

#include <cmath>

#include "action_games/boats/g10_boat.h"
#include "action_games/boats/g10_control.h"
#include "action_games/boats/g10_pieces.h"
#include "action_games/shared_palette.h"
#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"

g10_hintTrack::~g10_hintTrack() {
  if (pth != -1 && plat::has_engine()) plat::path_free(pth);
}

void g10_hintTrack::addHpoint(double px, double py) {
  if (std::hypot(px - lax, py - lay) <= g10_control::kPointGap) return;
  lax = px;
  lay = py;
  if (plat::Path* p = plat::path_get(pth)) p->add_point(px, py, 1);
}

void g10_hintTrack::on_step() {
  plat::Engine& e = plat::eng();
  const g10_control* c = e.first<g10_control>();
  if (!c || !c->hint) {
    e.with<g10_hboat>([&](g10_hboat& h) {
      if (h.track == id()) e.destroy(&h);
    });
    e.destroy(this);
    return;
  }
  if (built) return;
  built = true;
  pth = plat::path_add();
  plat::Path* p = plat::path_get(pth);
  p->add_point(x, y, 1);
  lax = x;
  lay = y;
  // Borrowed from the walker and left at the berth; start_drawing() puts it back on the boat.
  g10_cboat* probe = e.first<g10_cboat>();
  const double len = std::hypot(tx - x, ty - y);
  // The extra step with `t` capped at 1 reaches the target itself: a length of 25 is stepped at 0,
  // 10, 20 and 30, the last counting as 25.
  for (double d = 0; probe && d < len + g10_control::kWalkStep; d += g10_control::kWalkStep) {
    const double t = len > 0 ? std::min(1.0, d / len) : 1;
    probe->x = std::clamp(x + (tx - x) * t, g10_control::kLeft, g10_control::kRight);
    probe->y = std::clamp(y + (ty - y) * t, kTop, kBottom);
    // The wide limits leave the arc's y unclamped, unlike the walker's.
    round_stone(*probe, lax, lay, -1e9, 1e9, [&] { addHpoint(probe->x, probe->y); });
    addHpoint(probe->x, probe->y);
  }
  // addHpoint() drops a last place within 20 px of the one before, so the berth's centre is added
  // here.
  if (lax != tx || lay != ty) p->add_point(tx, ty, 1);
  p->set_smooth(true);
  p->set_closed(false);
  const g10_boat* boat = e.first<g10_boat>();
  // Half a unit deeper than the real boat, so the ghost is drawn just under it.
  e.create<g10_hboat>(boat ? boat->x : x, boat ? boat->y : y, g10_boat::kDepth + 0.5, [&](g10_hboat& h) {
    h.color = color;
    h.track = id();
  });
  if (g10_hboat* h = e.first<g10_hboat>()) {
    e.with<g10_hboat>([&](g10_hboat& b) {
      // Picks the ghost of this track, in case another one is still there.
      if (b.track == id()) h = &b;
    });
    plat::path_start(*h, pth, g10_hboat::kSpeed);
  }
}

void g10_hboat::on_step() {
  // A heading of 90, straight up, gives angle 0, the sprite's unturned pose.
  if (plat::path_following(*this)) image_angle = plat::path_direction(*this) - 90;
}

void g10_hboat::on_path_end() { alarm[0] = 60; }

void g10_hboat::on_timer(int n) {
  if (n != 0) return;
  plat::Engine& e = plat::eng();
  // Destroying the track also frees the path that this ghost followed.
  e.destroy(track);
  e.destroy(this);
}

void g10_hboat::on_draw() {
  const int boat = plat::eng().gfx().find_image("spr_g10_boat");
  if (boat == -1) return;
  plat::Graphics& g = plat::eng().gfx();
  g.draw_image(boat, 0, x, y, 1, 1, image_angle, getColor(color), kAlpha);
  if (g.image_frames(boat) > 1) g.draw_image(boat, 1, x, y, 1, 1, image_angle, getColor(color), kAlpha);
}
