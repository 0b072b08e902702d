/*
 * Turns a finger's drawing into the boat's route and runs the tasks around it. A press near the
 * boat starts `points`; on_step() extends it and walks at most one segment a frame, moving the
 * probe, whose places addBpoint() records in the path `pth` and on the trail image. The walk ends
 * in accept() or fail(), which both clear `md` and `points`. Alarms start the task setup and the
 * hints. Old pieces must be destroyed before the next task is set up, because lookups here take
 * the first instance of a type.
 */
#include "action_games/boats/g10_control.h"

#include <algorithm>
#include <cmath>

#include "action_games/boats/boats_random.h"
#include "action_games/boats/g10_boat.h"
#include "action_games/boats/g10_char.h"
#include "action_games/boats/g10_hint.h"
#include "action_games/boats/g10_pieces.h"
#include "platform/gfx/collision.h"
#include "platform/paths/path.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "platform/skeleton/skeleton_state.h"
#include "services/analytics/analytics.h"
#include "services/analytics/send_event.h"
#include "shell/game_over/game_over.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shell/view/setup_view.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTrailExtra = 100;  // px below the room the trail image reaches
constexpr double kDot = 5, kDash = 10;
constexpr double kBerthRise = 40;  // the route ends this far below the berth's centre
const double kBerthX[] = {213, 512, 795};
constexpr double kBerthY = 170;
constexpr int kMaxRadius = 2000;

// Degrees with y turned upward: a point straight above, (0, -10), gives 90.
double deg(double dx, double dy) { return std::atan2(-dy, dx) * 180 / kPi; }
double rad(double d) { return d * kPi / 180; }
double room_w() {
  const plat::RoomDef* r = plat::eng().room();
  return r ? r->width : 1024;
}
double room_h() {
  const plat::RoomDef* r = plat::eng().room();
  return r ? r->height : 575;
}
// How far the scene moves up: the banner's height while `ad` is non-zero, otherwise 0.
double lift() { return services_globals().ad != 0 ? view_globals().banner_h : 0; }
int sound(const char* name) { return sound_named(name); }

}  // namespace

BoatsGlobals& boats_globals() { return plat::eng().global<BoatsGlobals>(); }

std::string boat_folder() { return "boat_" + std::to_string(boats_globals().ind); }

void round_stone(g10_cboat& probe, double lx, double ly, double min_y, double max_y,
                 const std::function<void()>& each) {
  plat::Instance* stone = plat::instance_place(probe, probe.x, probe.y, g10_stone::static_type());
  if (!stone) return;
  const double cx = stone->x, cy = stone->y;
  // `entry` is the angle of the last route point seen from the stone, `out` that of the probe;
  // both are needed before the probe is moved.
  double entry = deg(lx - cx, ly - cy);
  const double out = deg(probe.x - cx, probe.y - cy);
  int r = 0;
  // Grows the radius by one pixel until the probe, tried at that place, meets no stone, be it this
  // one or another. kMaxRadius ends the search if it stays blocked.
  while (r < kMaxRadius &&
         plat::place_meeting(probe, cx + r * std::cos(rad(out)), cy - r * std::sin(rad(out)), g10_stone::static_type()))
    ++r;
  probe.x = cx + r * std::cos(rad(out));
  probe.y = std::clamp(cy - r * std::sin(rad(out)), min_y, max_y);
  // Wraps the difference into -180..180 to get the short way round: from 350 to 10 it is 20, not
  // -340, and the loop makes 19 turns until 1 degree is left.
  const auto diff = [](double a, double b) { return std::remainder(b - a, 360.0); };
  for (int guard = 0; guard < 360 && std::abs(diff(entry, out)) > 1; ++guard) {
    entry += diff(entry, out) > 0 ? 1 : -1;
    probe.x = cx + r * std::cos(rad(entry));
    probe.y = std::clamp(cy - r * std::sin(rad(entry)), min_y, max_y);
    each();
  }
}

g10_control::~g10_control() {
  if (!plat::has_engine()) return;
  plat::Graphics& g = plat::eng().gfx();
  // The trail image can be lost before this, so its existence is asked first.
  if (trail_ != -1 && g.target_exists(trail_)) g.free_target(trail_);
  if (trail_copy != -1) g.delete_image(trail_copy);
  if (pth != -1) plat::path_free(pth);
}

void g10_control::on_create() {
  mtObj::on_create();
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  BoatsGlobals& bg = boats_globals();
  bg.desf = g.shader_uniform(g.find_shader(kShader), "f_amount");
  types.clear();
  for (int i = 0; i < kTasks; ++i) types.push_back(static_cast<int>(e.rng().irandom_range(0, 1)));
  game_audio().stop(sound("snd_music"));

  // Eleven distinct draws from 0 to 10 shuffle the whole range, so no colour comes twice within a
  // round of kTasks.
  colors = irandom_arr(0, 10, kTasks);
  task = 0;
  fade = false;
  // Every press lands here: a pixel's mask (origin at its bottom-right corner)
  // stretched over the room.
  mask_index = g.find_image("spr_mask");
  x = room_w();
  y = room_h();
  image_xscale = room_w();
  image_yscale = room_h();
  md = false;
  paAng = 180;
  min_drag_y = kBandTop;
  max_drag_y = kBandBottom;
  hint = false;
  pth = plat::path_add();

  seaSnd = snd("gc_sea_noise", true);
  if (seaSnd != -1) game_audio().set_gain(seaSnd, 0.4, 1);

  if (g10_sea* sea = e.first<g10_sea>()) {
    if (plat::SkeletonState* s = plat::skeletons().state(*sea)) {
      // The two shore pieces created below take the place of these slots.
      s->set_slot_colour("earth_1", 0, 0);
      s->set_slot_colour("earth_2", 0, 0);
    }
  }
  e.create<earth_1>(0, room_h() / 2, 1);
  e.create<earth_2>(room_w(), room_h() / 2, 1);

  const analytics* a = e.first<analytics>();
  bg.ind = a && a->session_counter == 1 ? -1 : 1;
  bg.is_helper_appeared = 0;
  bg.drag_timer = 0;

  send_event("boats_minigame", "enter");
  greetings_sound = snd("en_boats_enter");
  if (const int music = sound("snd_game_music"); music != -1) {
    game_audio().set_gain(music, 0.3);
    if (shell_globals().music != 0) snd(music, true);
  }
  // Keeps the y from before any lift, in the order in which setup_task() reads it back: backdrop,
  // sea, stones.
  e.with<g10_back>([&](g10_back& b) { placed_.emplace_back(b.x, b.y); });
  e.with<g10_sea>([&](g10_sea& b) { placed_.emplace_back(b.x, b.y); });
  e.with<g10_stone>([&](g10_stone& b) { placed_.emplace_back(b.x, b.y); });
  alarm[1] = 1;
}

int g10_control::trail() {
  plat::Graphics& g = plat::eng().gfx();
  if (trail_ == -1 || !g.target_exists(trail_)) {
    trail_ = g.create_target(static_cast<int>(room_w()), static_cast<int>(room_h() + kTrailExtra));
    // A new target is cleared to transparent at once, so that only the route shows on it.
    if (g.set_target(trail_)) {
      g.clear(plat::kBlack, 0);
      g.reset_target();
    }
  }
  return trail_;
}

void g10_control::clear_trail() {
  plat::Graphics& g = plat::eng().gfx();
  if (g.set_target(trail())) {
    g.clear(plat::kBlack, 0);
    g.reset_target();
  }
}

void g10_control::setup_task() {
  plat::Engine& e = plat::eng();
  trail();
  clear_trail();
  user_event(1);
  points.clear();
  lax = lay = 0;
  fade = false;
  const double up = lift();
  if (services_globals().ad != 0) {
    // The band rises with the scene and ends 45 px above the raised bottom edge: in a 575 px room,
    // a 50 px banner gives 140 to 480.
    min_drag_y = kBandTop - up;
    max_drag_y = room_h() - up - 45;
  } else {
    min_drag_y = kBandTop;
    max_drag_y = kBandBottom;
  }
  size_t k = 0;
  const auto place = [&](plat::Instance& i) {
    // Subtracts from the stored y, not the current one, so the lift does not add up over the
    // tasks. `k` runs on through the three calls below, which must keep the order used in
    // on_create().
    if (k < placed_.size()) i.y = placed_[k].second - up;
    ++k;
  };
  e.with<g10_back>(place);
  e.with<g10_sea>(place);
  e.with<g10_stone>(place);
}

void g10_control::pieces() {
  plat::Engine& e = plat::eng();
  alarm[3] = kHintDelay;
  color = colors[static_cast<size_t>(task)];
  type_ = types[static_cast<size_t>(task)];
  const double up = lift();
  const std::string name = (type_ == 0 ? "spr_g10_" : "spr_ag10_") + std::to_string(color);
  // This y holds only until the boat's end step, which puts the passenger 30 px below the boat.
  e.create<g10_char>(512, 480 - up, g10_char::kDepth, [&](g10_char& c) {
    c.start_sprite = e.gfx().find_image(name);
    if (c.start_sprite == -1) c.start_sprite = e.gfx().gear();
    c.start_name = name;
    c.sprite_index = c.start_sprite;
    c.desv = 1;
  });
  if (g10_char* c = e.first<g10_char>()) c->play("idle-1");
  e.create<g10_boat>(512, 510 - up, g10_boat::kDepth, [&](g10_boat& b) { b.color = color; });

  int cols[3] = {color, 0, 0};
  // Each draw excludes the colours already taken, so exactly one berth matches the boat.
  cols[1] = irandom_ex(10, {cols[0]});
  cols[2] = irandom_ex(10, {cols[0], cols[1]});
  for (int i = 0; i < 32; ++i) {
    const int a = static_cast<int>(e.rng().irandom_range(0, 2));
    // `b` differs from `a`, so each pass really swaps two berths.
    const int b = irandom_ex(2, {a});
    std::swap(cols[a], cols[b]);
  }
  for (int i = 0; i < 3; ++i)
    e.create<g10_br>(kBerthX[i], kBerthY - up, g10_br::kDepth, [&](g10_br& br) { br.color = cols[i]; });
}

void g10_control::next_task() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  if (trail_ != -1 && g.target_exists(trail_)) g.free_target(trail_);
  trail_ = -1;
  ++task;
  BoatsGlobals& bg = boats_globals();
  const analytics* a = e.first<analytics>();
  // Moves one further from 0: 1 becomes 2, or -1 becomes -2 on the first launch.
  bg.ind += a && a->session_counter == 1 ? -1 : 1;
  bg.is_helper_appeared = 0;
  // After index 10 the round starts over with a new shuffle of colours; `types` stays as drawn in
  // on_create().
  if (task > kTasks - 1) {
    task = 0;
    colors = irandom_arr(0, 10, kTasks);
  }
  alarm[1] = 1;
}

void g10_control::on_user_event(int n) {
  if (n == 1) pieces();
  if (n == 2) next_task();
}

void g10_control::on_timer(int n) {
  plat::Engine& e = plat::eng();
  if (n == 1) {
    setup_task();
  } else if (n == 2) {
    // Six frames last 100 ms at 60 frames a second.
    boats_globals().drag_timer += 100;
    alarm[2] = 6;
  } else if (n == 3) {
    // Leaves without re-arming under the game-over screen; pieces() starts the wait again for the
    // next task.
    if (e.exists<game_over>()) return;
    const g10_boat* boat = e.first<g10_boat>();
    const g10_br* right = nullptr;
    e.with<g10_br>([&](g10_br& b) {
      if (b.color == color) right = &b;
    });
    if (boat && right) {
      // Must be true before the track's first step, since a track that finds it false destroys
      // itself.
      hint = true;
      const double hx = boat->x + static_cast<double>(e.rng().irandom_range(-20, 10));
      e.create<g10_hintTrack>(hx, boat->y, 0, [&](g10_hintTrack& t) {
        t.tx = right->x;
        t.ty = right->y;
        t.color = color;
      });
      boats_globals().is_helper_appeared = 1;
    }
    alarm[3] = kHintDelay;
  }
}

void g10_control::on_touch_press() {
  plat::Engine& e = plat::eng();
  g10_char* c = e.first<g10_char>();
  const g10_boat* boat = e.first<g10_boat>();
  if (fade || !c || !boat) return;
  // Ends a running hint even when the press lies outside the start zone; the track sees the flag
  // on its next step.
  hint = false;
  if (c->busy) {
    // A press cuts "fail-1" short, while after acceptance `busy` keeps presses out.
    if (c->animation() != "fail-1") return;
    c->play("idle-1");
    c->busy = false;
  }
  if (std::hypot(mt_mouse_x - boat->x, mt_mouse_y - boat->y) > kStartZone) return;
  start_drawing(mt_mouse_x, mt_mouse_y);
}

void g10_control::start_drawing(double px, double py) {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  md = true;
  paAng = 90;
  trail_alpha = 1;
  curPoint = 0;
  points = {{px, py}};
  if (plat::Path* p = plat::path_get(pth)) {
    p->clear();
    p->add_point(px, py, 1);
  }
  lax = px;
  lay = py;
  clear_trail();
  if (g.set_target(trail())) {
    g.set_colour(getColor(color));
    g.set_alpha(1);
    g.draw_circle(px, py, kDot, false);
    g.reset_target();
  }
  const g10_boat* boat = e.first<g10_boat>();
  // The probe may still stand on a berth after a failed route or a planned hint. walk_step() tests
  // that old place first and would end the new route at once.
  if (g10_cboat* probe = e.first<g10_cboat>(); probe && boat) {
    probe->x = boat->x;
    probe->y = boat->y;
  }
  boats_globals().drag_timer = 0;
  alarm[2] = 6;
}

void g10_control::addBpoint() {
  plat::Engine& e = plat::eng();
  g10_cboat* probe = e.first<g10_cboat>();
  if (!probe) return;
  const double px = probe->x, py = probe->y;
  if (std::hypot(px - lax, py - lay) <= kPointGap) return;
  plat::Graphics& g = e.gfx();
  const double dx = px - lax, dy = py - lay;
  if (g.set_target(trail())) {
    g.set_colour(getColor(color));
    g.set_alpha(1);
    // Draws the first and last quarter of the gap: from x 100 to 124 that is 100 to 106 and 118 to
    // 124. Together with the next gap's first quarter this makes a dash around the dot.
    g.draw_line(lax, lay, lax + dx / 4, lay + dy / 4, kDash);
    g.draw_line(lax + dx * 3 / 4, lay + dy * 3 / 4, px, py, kDash);
    g.draw_circle(px, py, kDot, false);
    g.reset_target();
  }
  paAng = deg(dx, dy);
  // Moved only now, because the drawing above needs the old point.
  lax = px;
  lay = py;
  if (plat::Path* p = plat::path_get(pth)) p->add_point(px, py, 1);
}

bool g10_control::walk_step(double sx, double sy) {
  plat::Engine& e = plat::eng();
  g10_cboat* probe = e.first<g10_cboat>();
  if (!probe) return false;
  // Tests the place where the previous step left the probe, after clamping and bending, so contact
  // with a berth takes effect one step later. With several hits the last one decides.
  const std::vector<plat::Instance*> hits =
      plat::instance_place_list(*probe, probe->x, probe->y, g10_br::static_type());
  if (!hits.empty()) {
    const g10_br& berth = static_cast<const g10_br&>(*hits.back());
    if (berth.color == color) {
      accept(berth);
    } else {
      fail("fail_" + std::to_string(boats_globals().is_helper_appeared) + "_" + std::to_string(berth.color));
    }
    return true;
  }
  probe->x = std::clamp(sx, kLeft, kRight);
  probe->y = std::clamp(sy, min_drag_y, max_drag_y);
  // The bend records its points through the callback; the call after it covers a step that met no
  // stone or needed no turn.
  round_stone(*probe, lax, lay, min_drag_y, max_drag_y, [this] { addBpoint(); });
  addBpoint();
  return false;
}

void g10_control::walk_segment() {
  // Waits here until the finger has added another point.
  if (curPoint + 1 >= static_cast<int>(points.size())) return;
  // Copies, so they stay valid when accept() or fail() clears `points`.
  const CurvePoint a = points[static_cast<size_t>(curPoint)], b = points[static_cast<size_t>(curPoint + 1)];
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  // A 25 px segment is stepped at 0, 10 and 20; its end is left to the next segment's first step.
  // A zero-length segment still gets one step.
  for (double d = 0; d == 0 || d < len; d += kWalkStep) {
    const double t = len > 0 ? d / len : 0;
    if (walk_step(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t)) return;
  }
  ++curPoint;
}

void g10_control::accept(const g10_br& berth) {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  if (g10_cboat* probe = e.first<g10_cboat>()) {
    const double ex = berth.x, ey = berth.y + kBerthRise;
    // Kept apart because addBpoint() moves lax and lay during the loop.
    const double sx = lax, sy = lay;
    const double len = std::hypot(ex - sx, ey - sy);
    // Walks about a pixel at a time and lets addBpoint() thin the points out: a 50 px stretch gets
    // points at 21 and 42, so the route stops 8 px short. A zero length skips the loop and with it
    // the division.
    for (int i = 1; i <= static_cast<int>(std::ceil(len)); ++i) {
      const double t = std::min(1.0, i / len);
      probe->x = sx + (ex - sx) * t;
      probe->y = sy + (ey - sy) * t;
      addBpoint();
    }
  }
  if (plat::Path* p = plat::path_get(pth)) {
    p->set_smooth(true);
    p->set_closed(false);
  }
  if (trail_copy != -1) g.delete_image(trail_copy);
  // Taken after the last dashes, so that on_draw() can show the whole route if the target is lost.
  trail_copy =
      g.image_from_target(trail(), 0, 0, static_cast<int>(room_w()), static_cast<int>(room_h() + kTrailExtra), 0, 0);
  if (g10_char* c = e.first<g10_char>()) {
    c->play("success-1");
    c->colour = true;
    c->busy = true;
  }
  snd("g10_path_success");
  // With this off, lifting the finger no longer counts as a failed attempt.
  md = false;
  points.clear();
  alarm[2] = -1;
  const BoatsGlobals& bg = boats_globals();
  send_event(boat_folder(), std::to_string(color), "success_" + std::to_string(bg.is_helper_appeared), bg.drag_timer);
  // A passenger that cannot play "success-1" does not hold the boat back.
  if (g10_char* c = e.first<g10_char>(); c && !c->animates()) {
    if (g10_boat* boat = e.first<g10_boat>()) boat->sail(pth);
  }
}

void g10_control::fail(const std::string& what) {
  plat::Engine& e = plat::eng();
  md = false;
  points.clear();
  if (plat::Path* p = plat::path_get(pth)) p->clear();
  // The trail image stays for on_step() to fade out, and presses are ignored until that is done.
  fade = true;
  if (g10_char* c = e.first<g10_char>()) c->fail();
  alarm[2] = -1;
  send_event(boat_folder(), std::to_string(color), what, boats_globals().drag_timer);
}

void g10_control::on_global_release() {
  if (!md) return;
  fail("attempt");
  // Reset after fail(), which still reports the time.
  boats_globals().drag_timer = 0;
}

void g10_control::on_step() {
  plat::Engine& e = plat::eng();
  if (md) {
    alarm[3] = kHintDelay;
    // While `md` is set there is at least the press point: start_drawing() sets both. The
    // reference is not used after push_back, which may move the storage.
    const CurvePoint& last = points.back();
    if (std::hypot(mt_mouse_x - last.x, mt_mouse_y - last.y) > kPointGap) {
      points.push_back({mt_mouse_x, mt_mouse_y});
      const int draw = sound("g10_draw_path");
      if (draw != -1 && !game_audio().is_playing(draw)) snd(draw);
    }
    walk_segment();
  }
  if (fade) {
    trail_alpha = std::max(0.0, trail_alpha - 0.1);
    // Ten steps of 0.1 down from 1 leave about 1e-16, so the tolerance ends the fade there and not
    // a frame later.
    if (trail_alpha <= 1e-9) {
      clear_trail();
      fade = false;
      trail_alpha = 1;
    }
  }
  (void)e;
}

void g10_control::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  if (trail_ != -1 && g.target_exists(trail_)) {
    g.draw_target(trail_, 0, 0, 1, 1, plat::kWhite, trail_alpha);
  } else if (trail_copy != -1) {
    g.draw_image(trail_copy, 0, 0, 0, 1, 1, 0, plat::kWhite, trail_alpha);
  }
}

void g10_control::on_room_end() {
  if (seaSnd != -1) game_audio().stop(seaSnd);
  seaSnd = -1;
  plat::Graphics& g = plat::eng().gfx();
  if (trail_copy != -1) g.delete_image(trail_copy);
  // Marks the copy as gone, so the destructor does not delete it again.
  trail_copy = -1;
  send_event("boats_minigame", "exit");
}
