/*
 * Plays out the pond scene: the controller builds the pieces and keeps score, and each piece then
 * moves itself from its own step, timer, touch and animation handlers. Positions are written in
 * scene units and turned into room coordinates by sx and sy. A duckling's release judges the drop
 * and fixes done and the score at once, while the end of its glide starts the mother's reaction
 * and sets answ_cnt. The end of that reaction finishes the scene when the count is three. Playing
 * with the toys touches only the hint's alarm, not the score.
 */
#include "shorts/scenes/duck/duck.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/gfx/collision.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"

namespace {

constexpr int kWhite = 16777215;
constexpr double kNear = 1;  // pixels: a glide's end is tested this close

short_1_contr* contr() { return plat::eng().first<short_1_contr>(); }

// Puts the hint off by a full 720 frames from now; every toy calls it, so the hint waits while the
// child plays.
void rearm_hint() {
  if (auto* c = contr()) c->alarm[10] = short_1_contr::kHintAgain;
}

// Scene units count from the origin g_x, g_y: with g_x 400 and scale 2, u = -187 lands at 400 -
// 374 = 26. For positions only, since a distance must not get the origin added.
double sx(double u) { return shorts_globals().g_x + u * shorts_globals().g_scale; }
double sy(double u) { return shorts_globals().g_y + u * shorts_globals().g_scale; }

// Edges count as inside, and an instance without a mask box holds no point.
bool box_holds(const plat::Instance& i, double px, double py) {
  const std::optional<plat::Box> b = plat::mask_box(i);
  return b && px >= b->left && px <= b->right && py >= b->top && py <= b->bottom;
}

bool overlap(const plat::Box& a, const plat::Box& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

int sign(double v) { return (v > 0) - (v < 0); }

void stop_sound(const char* name) { game_audio().stop(sound_named(name)); }

}  // namespace

// --- The controller ---

void short_1_contr::on_create() {
  // The shutters give the pool back once they have opened.
  if (auto* p = plat::eng().first<short_1_mtPool>()) p->enable = false;
  answ_cnt = 0;
  score_steps = 0;
  short_contr::on_create();
}

void short_1_contr::score_step(int delta) {
  // After the finish the score stands: the report still to come must agree with it.
  if (finish_g) return;
  // f_koef is worked out afresh from the whole count, so repeated thirds gather no rounding: two
  // right drops and one wrong leave one step, koef / 3.
  score_steps += delta;
  f_koef = koef * score_steps / 3;
}

void short_1_contr::on_shutters_open() {
  short_contr::on_shutters_open();
  if (auto* p = plat::eng().first<short_1_mtPool>()) p->enable = true;
}

void short_1_contr::make_pieces() {
  plat::Engine& e = plat::eng();
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  // Five pictures are loaded though the pond starts with three bubbles; the soap picks from all
  // five.
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i);
    sprs_foam[static_cast<std::size_t>(i)] = load_sprite("spr_short_1_foam" + n, "shorts/short_1/foam" + n + ".png", 1, 2);
  }
  forbidden_colors = {kShortsWhite, kShortsBlack};

  // The mother is two halves at one point, with depths -3 and -1. A duckling that has reached her
  // takes depth -2, which puts it between them.
  for (plat::Instance* half : {static_cast<plat::Instance*>(e.create<short_1_duck>(sx(218), sy(61), -3)),
                               static_cast<plat::Instance*>(e.create<short_1_duck_back>(sx(218), sy(61), -1))}) {
    const bool front = half->is<short_1_duck>();
    half->sprite_index = front ? load_sprite("spr_short_1_duck_frontside", "shorts/short_1/duck_frontside.json")
                               : load_sprite("spr_short_1_duck_backside", "shorts/short_1/duck_backside.json");
    half->image_xscale = half->image_yscale = s;
    short_set_anim(*half, "idle");
    short_colour_slots(*half, front ? "slot1_1" : "slot1_2", g.short_color, true);
  }
  e.create<short_1_soap>(sx(-289), sy(85), -12);
  e.create<short_1_water>(sx(-153), sy(-19), -2);

  swimming_zone = {sx(-187), sx(69)};
  // These places are already in room coordinates and are used up from the front, while the
  // ducklings and bubbles below stay in scene units until they are created.
  targ_coords = {{sx(203), sy(23)}, {sx(238), sy(13)}, {sx(228), sy(38)}};
  coord_ducklings = {{-187, 54, 1}, {-36, 43, 1}, {-121, 26, 1}, {38, 63, 1},
                     {-123, 83, -1}, {-51, 94, -1}, {68, 72, -1}};
  coord_foams = {{94, 53}, {-28, 18}, {-167, 78}};

  short_contr::make_pieces();

  for (std::size_t d = 0; d < coord_ducklings.size(); ++d) {
    const auto& c = coord_ducklings[d];
    const double px = sx(c[0]), py = sy(c[1]);
    // Depth is the negated y, so a duckling lower on the screen lies in front of one higher up.
    auto* k = e.create<short_1_duckling>(px, py, -py);
    // On a restart the ducklings can be dragged at once; otherwise they wait for set_pieces_touch.
    k->mt_enable = g.is_game_restart;
    k->dir = static_cast<int>(c[2]);
    k->image_xscale = s * c[2];
    k->image_yscale = s;
    k->col = d < colors_list.size() ? colors_list[d] : kWhite;
    short_colour_slots(*k, "slot1_6", k->col, true);
    // The start of the drift is staggered: the first duckling sets off after 6 frames, the second
    // after 10, the seventh after 30.
    k->alarm[0] = 6 + 4 * static_cast<int>(d);
  }
  plat::Random& r = e.rng();
  for (std::size_t i = 0; i < coord_foams.size(); ++i) {
    auto* f = e.create<short_1_foam>(sx(coord_foams[i][0]), sy(coord_foams[i][1]), -20);
    f->sprite_index = sprs_foam[i];
    f->image_xscale = f->image_yscale = s;
    f->start(static_cast<double>(r.irandom_range(0, 359)), r.random_range(0.1, 0.4));
  }
}

// A duckling already given to the mother stays locked even when touch is turned back on.
void short_1_contr::set_pieces_touch(bool on) {
  plat::eng().with<short_1_duckling>([on](short_1_duckling& d) { d.mt_enable = on && !d.done; });
}

// Shows the drag from just above the first duckling of the target colour that is still to be
// delivered. With none left, no hand appears.
void short_1_contr::hint_cue() {
  const int target = shorts_globals().short_color;
  short_1_duckling* first = nullptr;
  plat::eng().with<short_1_duckling>([&](short_1_duckling& d) {
    if (!first && d.col == target && !d.done) first = &d;
  });
  if (first) call_short_help_hand(hint_voice(), first->x, first->y - 20, sx(200), sy(13));
}

void short_1_contr::finish_steps() {
  plat::eng().with<short_1_duckling>([](short_1_duckling& d) { d.mt_enable = false; });
}

double short_1_contr::bar_count() const { return answ_cnt; }

void short_1_contr::show_repeat_task_btn() {
  plat::eng().with<short_1_repeat_task_btn>([](short_1_repeat_task_btn& b) {
    b.image_alpha = 1;
    b.mt_enable = true;
    b.intro_fin = true;
  });
}

void short_1_contr::place_bar_buttons(double bar_y) {
  auto place = [bar_y](short_1_btn& b) {
    b.y = bar_y;
    b.image_alpha = 1;
    b.mt_enable = true;
  };
  plat::eng().with<short_1_next_game_btn>(place);
  plat::eng().with<short_1_restart_game_btn>(place);
}

// The zone's x limits are already in room coordinates, the rows 28 to 98 are not. The same rows
// appear in return_point and in the bubbles' bounds, so a change here belongs there too.
bool short_1_contr::in_water(double px, double py) const {
  return px >= swimming_zone[0] && px <= swimming_zone[1] && py >= sy(28) && py <= sy(98);
}

// The rectangle is 160 by 120 scene units and contains all three places in targ_coords. It doesn't
// meet the water, so a wrong duckling dropped here always glides back.
bool short_1_contr::on_mother(double px, double py) const {
  return px >= sx(133) && px <= sx(293) && py >= sy(-52) && py <= sy(68);
}

// --- The ducklings ---

void short_1_duckling::on_create() {
  sprite_index = load_sprite("spr_short_1_duckling", "shorts/short_1/duckling.json");
  short_set_anim(*this, "static_idle");
}

void short_1_duckling::on_timer(int n) {
  // If the finger holds the duckling when the timer fires, nothing is lost: the drop in the water
  // or the landing after the glide starts the drift instead.
  if (n != 0 || md || done) return;
  short_set_anim(*this, "idle");
  move = true;
}

void short_1_duckling::on_step() {
  if (const short_1_contr* c = contr(); c && move) {
    // The clamp puts x exactly on the limit, which is what lets the two tests below see the edge
    // and turn the drift round.
    x = std::clamp(x + kDrift * dir, c->swimming_zone[0], c->swimming_zone[1]);
    if (x <= c->swimming_zone[0]) dir = 1;
    if (x >= c->swimming_zone[1]) dir = -1;
  }
  if (!md) return;
  x = mt_mouse_x + md_x;
  y = mt_mouse_y + md_y;
  // The mask box, not the origin, is kept inside the play area: a left edge 10 pixels too far out
  // moves x by 10. The finger offset is untouched, so the duckling meets the finger again once it
  // comes back inside.
  if (std::optional<plat::Box> b = plat::mask_box(*this)) {
    if (b->top < sy(-240)) {
      y += sy(-240) - b->top;
    } else if (b->bottom > sy(345)) {
      y -= b->bottom - sy(345);
    }
    if (b->left < sx(-320)) {
      x += sx(-320) - b->left;
    } else if (b->right > sx(320)) {
      x -= b->right - sx(320);
    }
  }
  // Kept clear of the repeat-task button, below it.
  const short_1_repeat_task_btn* r = plat::eng().first<short_1_repeat_task_btn>();
  // The box is read again because the limits above may have moved the duckling. With the button's
  // bottom at 80 and the duckling's top at 60, y grows by 50 and the top ends at 110, 30 clear.
  const std::optional<plat::Box> rb = r ? plat::mask_box(*r) : std::nullopt;
  const std::optional<plat::Box> b = plat::mask_box(*this);
  if (rb && b && overlap({b->left, b->top, b->right + 30, b->bottom + 30}, *rb)) y += rb->bottom - b->top + 30;
}

void short_1_duckling::on_touch_press() {
  plat::Engine& e = plat::eng();
  bool held = false;
  // One duckling at a time: a second finger's press is ignored while another is held.
  e.with<short_1_duckling>([&](short_1_duckling& d) { held = held || d.md; });
  if (held) return;
  hide_short_help_hand();
  // A press the pool hands to a gliding duckling takes it off its glide, and it hears
  // its finger from now on as any held duckling does.
  plat::path_end(*this);
  mt_enable = true;
  md = true;
  // Keeps the grabbed spot under the finger: a duckling at x 100 pressed at 110 stores -10, so it
  // doesn't jump at the next step.
  md_x = x - mt_mouse_x;
  md_y = y - mt_mouse_y;
  short_set_anim(*this, "static_idle");
  move = false;
  start_xx = x;
  start_yy = y;
  depth = -999;
}

// Walks a 10 pixel grid from the left and top edges while the next point is strictly nearer. With
// the water from 0 to 100, a drop at 47 gives 50, one at 45 ties and stays at 40, and one at 300
// stops at 90.
std::array<double, 2> short_1_duckling::return_point(const short_1_contr& c, double px, double py) {
  constexpr double kStep = 10;
  const double left = c.swimming_zone[0], right = c.swimming_zone[1];
  const double top = sy(28), bottom = sy(98);
  double rx = left + kStep;
  while (rx < right - kStep && std::abs(rx + kStep - px) < std::abs(rx - px)) rx += kStep;
  double ry = top + kStep;
  while (ry < bottom - kStep && std::abs(ry + kStep - py) < std::abs(ry - py)) ry += kStep;
  return {rx, ry};
}

void short_1_duckling::on_global_release() {
  if (!md) return;
  // Cleared first, so on_step stops following the finger. Touch also goes off for the glide and
  // comes back on landing, or right below for a drop in the water.
  md = false;
  mt_enable = false;
  short_1_contr* c = contr();
  if (!c) return;
  const bool on_mother = c->on_mother(x, y);
  if (on_mother && col == shorts_globals().short_color && !c->targ_coords.empty()) {
    done = true;
    c->score_step(1);
    targ_xx = c->targ_coords.front()[0];
    targ_yy = c->targ_coords.front()[1];
    // The place is taken at the drop, not on arrival, so a second duckling dropped during this
    // glide heads for another one.
    c->targ_coords.erase(c->targ_coords.begin());
    short_fly(*this, targ_xx, targ_yy, kGlide, 100);
  } else {
    // Only a miss on the mother costs a step; a drop anywhere else is free.
    if (on_mother) {
      snd("snd_short_1_wrong");
      c->score_step(-1);
    }
    if (c->in_water(x, y)) {
      depth = -y;
      // A duckling still held when the scene finished must not become touchable again.
      mt_enable = !c->finish_g;
      short_set_anim(*this, "idle");
      move = true;
    } else {
      const std::array<double, 2> rp = return_point(*c, x, y);
      // The glide's goal is kept because on_path_end compares the position with it to recognise
      // the landing.
      start_xx = rp[0];
      start_yy = rp[1];
      short_fly(*this, start_xx, start_yy, kGlide, 100);
    }
  }
  c->alarm[10] = short_1_contr::kHintAgain;
}

// The same event ends both kinds of glide; done and the distance to the goal tell them apart. A
// path that stops more than a pixel from its goal changes nothing here.
void short_1_duckling::on_path_end() {
  plat::Engine& e = plat::eng();
  short_1_contr* c = contr();
  if (!done && std::hypot(x - start_xx, y - start_yy) <= kNear) {
    depth = -y;
    mt_enable = c && !c->finish_g;
    // The drift doesn't resume yet: on_animation_end sets move when this splash ends.
    short_set_anim(*this, "action");
    snd("snd_short_1_land");
  } else if (done && std::hypot(x - targ_xx, y - targ_yy) <= kNear) {
    depth = -2;
    image_xscale = -shorts_globals().g_scale;
    e.with<short_1_duck>([](short_1_duck& d) { short_set_anim(d, "action"); });
    e.with<short_1_duck_back>([](short_1_duck_back& d) { short_set_anim(d, "action"); });
    snd("snd_short_1_correct");
    // The count is taken anew from done instead of being raised by one, so a repeated path end
    // can't count a duckling twice.
    int n = 0;
    e.with<short_1_duckling>([&](short_1_duckling& d) {
      if (!d.done) return;
      ++n;
      short_set_anim(d, "action_2");
    });
    if (c) c->answ_cnt = n;
  }
}

void short_1_duckling::on_animation_end() {
  const std::string a = short_get_anim(*this);
  if (a == "action") {
    short_set_anim(*this, "idle");
    move = true;
  } else if (a == "action_2") {
    short_set_anim(*this, "static_idle");
  }
}

void short_1_duckling::on_draw() {
  if (!md) {
    cnt = 0;
    draw_self();
    return;
  }
  // While held, the picture rises 5 pixels a frame to 30, reached in six frames. Only the drawing
  // is lifted; x and y stay with the finger, and the drop is judged by them.
  cnt = std::min(cnt + 5, 30);
  plat::SkeletonLibrary& lib = plat::skeletons();
  plat::Graphics& g = plat::eng().gfx();
  // Without a skeleton the plain image is drawn with the same lift, or nothing when the sprite
  // failed to give an index.
  if (!lib.is_skeleton(sprite_index)) {
    if (sprite_index >= 0) g.draw_image(sprite_index, 0, x, y - cnt, image_xscale, image_yscale, 0, plat::kWhite, 1);
    return;
  }
  plat::Placement at = lib.placement(g, *this);
  at.y -= cnt;
  at.colour = plat::kWhite;
  at.alpha = 1;
  lib.draw_frozen(g, *this, "static_idle", 0, at);
}

// --- The foam bubbles ---

void short_1_foam::on_create() {
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  // The bubbles roam wider than the ducklings, 20 units further left and 34 further right, on the
  // same rows.
  bf_left = g.g_x - 207 * s;
  bf_right = g.g_x + 103 * s;
  bf_top = g.g_y + 28 * s;
  bf_bott = g.g_y + 98 * s;
  system = plat::ParticleSystem(*this, depth);
  emitter_ = system.add_emitter();
  // Both fly upward only; the ring sways as it rises.
  short_particle_type(ring_, {plat::ParticleShape::Ring, 0.1, 0.2,
                              {plat::Colour(16777215), plat::Colour(16776405), plat::Colour(16776405)}, 20, 30, 1, 1,
                              {1, 0}});
  ring_.set_direction(0, 180, 0, 10);
  short_particle_type(burst_, {plat::ParticleShape::Disk, 0.2, 0.3, {plat::Colour(16777215), plat::Colour(16776405)},
                               2, 6, 2, 4, {0.2, 0.7, 0.1}});
  burst_.set_direction(0, 180);
  burst_.set_death(1, ring_);
}

// Copies x and y, so the bubble must be in place before the call. From then on foam_arr holds the
// true position and on_step writes it back over x and y.
void short_1_foam::start(double heading, double speed) { foam_arr = {x, y, heading, speed}; }

plat::Instance* short_1_foam::met_at(double px, double py) {
  plat::Instance* found = nullptr;
  plat::eng().with<short_1_duckling>([&](short_1_duckling& d) {
    if (!found && box_holds(d, px, py)) found = &d;
  });
  if (found) return found;
  plat::eng().with<short_1_foam>([&](short_1_foam& f) {
    if (!found && &f != this && box_holds(f, px, py)) found = &f;
  });
  return found;
}

void short_1_foam::step_once() {
  const double h = foam_arr[2] * M_PI / 180;
  // Screen y grows downward, hence the minus on the sine: heading 90 at speed 0.4 lifts the bubble
  // by 0.4 a frame.
  foam_arr[0] = std::clamp(foam_arr[0] + foam_arr[3] * std::cos(h), bf_left, bf_right);
  foam_arr[1] = std::clamp(foam_arr[1] - foam_arr[3] * std::sin(h), bf_top, bf_bott);
}

void short_1_foam::on_step() {
  const double s = shorts_globals().g_scale;
  // A bubble from the soap starts at scale 0 and stands still until it has grown to full size;
  // those made with the scene skip this.
  if (image_xscale < s) {
    image_xscale += 0.1;
    image_yscale += 0.1;
    return;
  }
  plat::Random& r = plat::eng().rng();
  const double h = foam_arr[2] * M_PI / 180;
  // The look-ahead point lies 10 pixels along the heading, so the bubble reacts before its centre
  // reaches an obstacle.
  const double px = foam_arr[0] + 10 * std::cos(h), py = foam_arr[1] - 10 * std::sin(h);
  auto dev = static_cast<double>(r.irandom_range(-10, 10));
  plat::Instance* met = met_at(px, py);
  if (met && !meeting) {
    // The flag holds until the look-ahead point is clear, so one contact counts once. The second
    // contact with a duckling that isn't held pops the bubble; other bubbles only turn it back.
    meeting = true;
    if (met->is<short_1_duckling>() && !static_cast<short_1_duckling*>(met)->md) ++cnt_meeting;
    if (cnt_meeting > 1 && image_alpha != 0) pop_next_frame();
    foam_arr[3] = 0.4;
    // Turns about, give or take 10 degrees: heading 90 with dev 6 becomes -84.
    foam_arr[2] = foam_arr[2] - 180 + dev;
    step_once();
  } else if (meeting) {
    step_once();
    if (px < bf_left || px > bf_right || py < bf_top || py > bf_bott - 20) foam_arr[2] += dev + 4 * sign(dev) + 2;
    if (!met) meeting = false;
  } else {
    dev = static_cast<double>(r.irandom_range(-4, 4));
    if (px < bf_left + 10 || px > bf_right - 10 || py < bf_top + 10 || py > bf_bott - 10) {
      // The added terms keep the turn from being zero: dev 3 gives 9, dev -3 gives -5 and dev 0
      // gives 2, so a bubble near an edge always changes heading.
      foam_arr[2] += dev + 4 * sign(dev) + 2;
    }
    foam_arr[3] = std::clamp(foam_arr[3] + r.random_range(-0.03, 0.03), 0.1, 0.4);
    step_once();
  }
  x = foam_arr[0];
  y = foam_arr[1];
  depth = -y;
  system.set_depth(depth);
}

void short_1_foam::on_touch_press() {
  pop_next_frame();
  rearm_hint();
}

void short_1_foam::on_timer(int n) {
  if (n == 0) {
    // The bubble is hidden, not destroyed, because the particle system is its own member and the
    // burst needs it. Timer 1 removes the instance 50 frames later.
    mt_enable = false;
    image_alpha = 0;
    system.set_region(emitter_, x - 8, x + 8, y - 8, y);
    system.emitter_burst(emitter_, burst_, 20);
    snd("snd_short_1_soap");
    alarm[1] = 50;
  } else if (n == 1) {
    plat::eng().destroy(this);
  }
}

// --- The toys ---

void short_1_soap::on_create() {
  sprite_index = load_sprite("spr_short_1_soap", "shorts/short_1/soap.json");
  image_xscale = image_yscale = shorts_globals().g_scale;
  short_set_anim(*this, "idle");
}

void short_1_soap::on_touch_press() {
  // Presses are ignored until the action animation ends, so each run of it blows one bubble, 10
  // frames in.
  if (press) return;
  press = true;
  short_set_anim(*this, "action");
  snd("snd_short_1_foam");
  alarm[0] = 10;
}

void short_1_soap::on_timer(int n) {
  if (n != 0) return;
  plat::Engine& e = plat::eng();
  int i = 0;
  // The first two bubbles stay and the rest pop. The new one is created after this loop so that it
  // isn't counted: four bubbles become two, plus the new one.
  e.with<short_1_foam>([&](short_1_foam& f) {
    if (i++ >= 2) f.pop_next_frame();
  });
  auto* f = e.create<short_1_foam>(x + 75, y, depth - 1);
  const short_1_contr* c = contr();
  plat::Random& r = e.rng();
  const auto pick = static_cast<std::size_t>(r.irandom_range(0, 4));
  f->sprite_index = c ? c->sprs_foam[pick] : -1;
  // Zero scale makes on_step grow the bubble before it moves.
  f->image_xscale = f->image_yscale = 0;
  f->start(static_cast<double>(r.irandom_range(90, 270)), r.random_range(0.1, 0.4));
  rearm_hint();
}

void short_1_soap::on_animation_end() {
  if (short_get_anim(*this) != "action") return;
  short_set_anim(*this, "idle");
  press = false;
}

void short_1_water::on_create() {
  sprite_index = load_sprite("spr_short_1_water", "shorts/short_1/water.json");
  image_xscale = image_yscale = shorts_globals().g_scale;
  short_set_anim(*this, "static_idle");
}

// Toggles the tap. action changes only when the start or end animation is over, and press blocks
// touches until then, so neither can be cut short by another press.
void short_1_water::on_touch_press() {
  if (press) return;
  press = true;
  if (!action) {
    short_set_anim(*this, "start");
    snd("snd_short_1_water_start");
  } else {
    // The running sound was started as a loop and has to be stopped by hand before the closing
    // one.
    stop_sound("snd_short_1_water_idle");
    short_set_anim(*this, "end");
    snd("snd_short_1_water_end");
  }
  rearm_hint();
}

void short_1_water::on_animation_end() {
  const std::string a = short_get_anim(*this);
  if (a == "start") {
    short_set_anim(*this, "idle");
    press = false;
    action = true;
    snd("snd_short_1_water_idle", true);
  } else if (a == "end") {
    short_set_anim(*this, "static_idle");
    press = false;
    action = false;
  }
}

// --- The mother ---

void short_1_duck_back::on_animation_end() {
  if (short_get_anim(*this) == "action") short_set_anim(*this, "idle");
}

// Her reaction to the third duckling ends the scene.
void short_1_duck::on_animation_end() {
  if (short_get_anim(*this) != "action") return;
  short_set_anim(*this, "idle");
  short_1_contr* c = contr();
  // Earlier deliveries play the same reaction, so the count is tested here, and finish_g keeps a
  // later reaction from finishing the scene again.
  if (c && c->answ_cnt == 3 && !c->finish_g) c->user_event(2);
}

// --- Registration ---

void register_short_duck(plat::Engine&) {
  plat::TypeRegistry& r = plat::TypeRegistry::get();
  // A new piece type of this scene has to be added to this list to be registered.
  for (const plat::ObjectType* t :
       {&short_1_contr::static_type(), &short_1_mtObj::static_type(), &short_1_mtPool::static_type(),
        &short_1_btn_back::static_type(), &short_1_next_game_btn::static_type(),
        &short_1_restart_game_btn::static_type(), &short_1_repeat_task_btn::static_type(),
        &short_1_duckling::static_type(), &short_1_foam::static_type(), &short_1_soap::static_type(),
        &short_1_water::static_type(), &short_1_duck::static_type(), &short_1_duck_back::static_type()}) {
    r.add(*t);
  }
}
