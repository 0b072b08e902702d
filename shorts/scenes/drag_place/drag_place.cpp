/*
 * Runs two scenes in which something is dragged to one of three places. The bird flies random legs
 * until it is caught; dropped near a nest it flies there, lands and after a pause starts the
 * hatching, and the nest's animation end finishes the scene. The pillow slides sideways to a cup;
 * its landing sends the cat walking, and the end of the walk fixes the pillow at the nearest cup
 * and picks the outcome. Both scenes end in finish_outcome(), which zeroes the score for a wrong
 * choice before raising event 2.
 */
#include "shorts/scenes/drag_place/drag_place.h"

#include <cmath>

#include "platform/gfx/collision.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/stage_clip.h"

namespace {

constexpr int kWhite = 16777215;
constexpr int kHintAgain = 12 * 60;
constexpr double kBirdFlight = 40, kPillowFlight = 35;
// A leg takes this many steps whatever its length, so long legs are fast ones.
constexpr int kLegFrames = 25;
constexpr double kLegNear = 5;
constexpr double kCatchSquare = 40;  // half the side of the square a nest must meet
constexpr double kPillowCommit = 60;

int list_entry(const std::vector<int>& list, std::size_t i) { return i < list.size() ? list[i] : kWhite; }

void stop_sound(const char* name) { game_audio().stop(sound_named(name)); }
bool sound_playing(const char* name) { return game_audio().is_playing(sound_named(name)); }

void rearm_hint() {
  if (auto* c = plat::eng().first<short_contr>()) c->alarm[10] = kHintAgain;
}

// The outcome's end: the place holds its frame, then the controller's score (when
// wrong) and its finish.
void finish_outcome(plat::Instance& place, const std::string& anim, bool wrong, int from_end) {
  // from_end counts back from the end of the animation: 1 is its last frame.
  short_hold_outcome(place, anim, from_end);
  if (auto* c = plat::eng().first<short_contr>()) {
    if (wrong) c->f_koef = 0;
    c->user_event(2);
  }
}

}  // namespace

// --- Scene 3: the bird and the nests ---

void short_3_contr::make_pieces() {
  short_contr::make_pieces();
  plat::Engine& e = plat::eng();
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  auto* bird = e.create<short_3_bird>(g.g_x, g.g_y - 112, -3);
  bird->mt_enable = g.is_game_restart;
  const int mask = e.gfx().find_image("spr_short_3_mask");
  for (int i = 0; i < 3; ++i) {
    auto* n = e.create<short_3_nest>(g.g_x - 109 * s + 135 * i, g.g_y + 49 * s, -2);
    n->sprite_index = load_sprite("spr_short_3_egg_" + std::to_string(i), "shorts/short_3/egg.json");
    n->mask_index = mask;
    n->image_xscale = i == 1 ? -s : s;
    n->image_yscale = s;
    // The eggs stand still until the bird starts the hatching.
    n->image_speed = 0;
    n->num = i;
    n->col = list_entry(colors_list, static_cast<std::size_t>(i));
    short_colour_slots(*n, "slot1", n->col);
  }
}

void short_3_contr::set_pieces_touch(bool on) {
  // A landed bird stays untouchable even when the controller opens the pieces.
  plat::eng().with<short_3_bird>([on](short_3_bird& b) { b.mt_enable = on && !b.landed; });
}

void short_3_contr::hint_cue() {
  plat::Engine& e = plat::eng();
  const short_3_bird* bird = e.first<short_3_bird>();
  if (!bird || bird->landed) return;
  const short_3_nest* right = nullptr;
  e.with<short_3_nest>([&](short_3_nest& n) {
    if (!right && n.col == shorts_globals().short_color) right = &n;
  });
  if (!right) return;
  call_short_help_hand(hint_voice(), bird->x, bird->y, right->x, right->y);
}

void short_3_bird::on_create() {
  sprite_index = load_sprite("spr_short_3_big_bird", "shorts/short_3/big_bird.json");
  image_xscale = image_yscale = shorts_globals().g_scale;
  short_set_anim(*this, "start");
  stage = kArriving;
}

// In the direction y is negated, because it grows downwards while the angle counts anticlockwise.
// From 0, 0 to 30, -40 the distance is 50, the speed 2 and the direction about 53 degrees. At
// distance 0 the speed is 0 and the old direction stays.
void short_3_bird::leg_to(double px, double py) {
  leg_x = px;
  leg_y = py;
  const double d = std::hypot(px - x, py - y);
  leg_speed = d / kLegFrames;
  speed = leg_speed;
  if (d > 0) direction = std::atan2(-(py - y), px - x) * 180 / M_PI;
}

void short_3_bird::new_leg() {
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  plat::Random& r = plat::eng().rng();
  // Rounding inwards keeps the whole-number targets inside the flying area, whose lower edge is 62
  // units above the centre.
  const auto lo_x = static_cast<long long>(std::ceil(g.g_x - 187 * s));
  const auto hi_x = static_cast<long long>(std::floor(g.g_x + 188 * s));
  const auto lo_y = static_cast<long long>(std::ceil(g.g_y - 242 * s));
  const auto hi_y = static_cast<long long>(std::floor(g.g_y - 62 * s));
  const double px = static_cast<double>(r.irandom_range(lo_x, hi_x));
  const double py = static_cast<double>(r.irandom_range(lo_y, hi_y));
  leg_to(px, py);
}

void short_3_bird::on_touch_press() {
  // Arriving, nothing moves it, not even a finger.
  if (stage == kArriving || landed) return;
  drag::on_touch_press();
  hide_short_help_hand();
  stage = kHeld;
  // The bird may be on a leg, moved by speed, or on a path; both must stop, or it would pull away
  // from the finger.
  speed = 0;
  plat::path_end(*this);
  catch_x = x;
  catch_y = y;
  short_set_anim(*this, "idle_tap");
  stop_sound("snd_short_3_flying");
  snd("snd_short_3_capture");
}

void short_3_bird::on_global_release() {
  if (!md) return;
  drag::on_global_release();
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  // A square 80 pixels wide around the bird, so it need only come near a nest.
  auto* nest = static_cast<short_3_nest*>(plat::collision_rectangle(
      short_3_nest::static_type(), x - kCatchSquare, y - kCatchSquare, x + kCatchSquare, y + kCatchSquare));
  if (!nest) {
    short_set_anim(*this, "idle");
    snd("snd_short_3_flying", true);
    // Dropped below the flying area, the bird first returns to where it was caught; elsewhere it
    // starts a new leg from the spot.
    if (y > g.g_y - 62 * s) {
      stage = kBack;
      short_fly(*this, catch_x, catch_y, kBirdFlight, 100);
    } else {
      stage = kFlying;
      new_leg();
    }
    rearm_hint();
    return;
  }
  stage = kToNest;
  // The nest is kept as an id and looked up again at the hatching, which does not start if the
  // nest is gone.
  egg = nest->id();
  const double nx = nest->x + (nest->num == 1 ? 0 : 2);
  short_fly(*this, nx, g.g_y - 45 * s, kBirdFlight, 100);
}

void short_3_bird::on_step() {
  if (stage == kArriving) return;
  // 25 steps of leg_speed cover the leg up to rounding, so the bird does come within 5 pixels of
  // its target.
  if (stage == kFlying && std::hypot(x - leg_x, y - leg_y) < kLegNear) {
    speed = 0;
    new_leg();
  }
  drag::on_step();
}

void short_3_bird::on_path_end() {
  if (stage == kToNest) {
    short_set_anim(*this, "land_on_egg");
    stop_sound("snd_short_3_flying");
    snd("snd_short_3_seat");
    landed = true;
    mt_enable = false;
    return;
  }
  stage = kFlying;
  new_leg();
}

void short_3_bird::on_animation_end() {
  const std::string a = short_get_anim(*this);
  if (a == "start" && stage == kArriving) {
    short_set_anim(*this, "idle");
    snd("snd_short_3_flying", true);
    new_leg();
    stage = kFlying;
  } else if (a == "land_on_egg") {
    short_set_anim(*this, "idle_on_egg");
  } else if (a == "idle_on_egg") {
    // The bird sits through idle_on_egg twice; cnt goes on counting past 2, so the hatching starts
    // once.
    if (++cnt != 2) return;
    auto* nest = static_cast<short_3_nest*>(plat::eng().find(egg));
    if (!nest) return;
    const bool right = nest->col == shorts_globals().short_color;
    short_set_anim(*this, right ? "action2" : "action1");
    const std::string hatch = right ? "birdie_action" : "flytrap_action";
    short_set_anim(*nest, hatch);
    // A stand-in nest stays still and gets its end from short_set_anim.
    if (short_has_anim(*nest, hatch)) nest->image_speed = 1;
    snd(right ? "snd_short_3_hatching1" : "snd_short_3_hatching2");
  } else if (a == "action1" || a == "action2") {
    // The bird can go now: the finish comes from the nest's animation, not from this one.
    plat::eng().destroy(this);
  }
}

void short_3_bird::on_draw() {
  StageClip clip(5);
  draw_self();
}

void short_3_nest::on_animation_end() {
  if (ended) return;
  const std::string a = short_get_anim(*this);
  if (a != "birdie_action" && a != "flytrap_action") return;
  ended = true;
  finish_outcome(*this, a, a == "flytrap_action", 1);
}

void short_3_nest::on_draw() {
  StageClip clip(5);
  draw_self();
}

// --- Scene 18: the pillow and the cat's cups ---

void short_18_contr::make_pieces() {
  short_contr::make_pieces();
  plat::Engine& e = plat::eng();
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  auto* p = e.create<short_18_pillow>(g.g_x - 212 * s, g.g_y + 213 * s, -2);
  p->mt_enable = g.is_game_restart;
  auto* cat = e.create<short_18_cat>(g.g_x, g.g_y, -3);
  for (int i = 0; i < 3; ++i) {
    const int c = list_entry(colors_list, static_cast<std::size_t>(i));
    short_colour_slots(*cat, "slot" + std::to_string(i + 1), c);
    // Cups count from 1. With no matching colour correct_p stays below 0, and on_path_end() starts
    // no walk.
    if (c == g.short_color && cat->correct_p < 0) cat->correct_p = i + 1;
  }
}

void short_18_contr::set_pieces_touch(bool on) {
  plat::eng().with<short_18_pillow>([on](short_18_pillow& p) { p.mt_enable = on; });
}

void short_18_contr::hint_cue() {
  const short_18_pillow* p = plat::eng().first<short_18_pillow>();
  if (!p || !p->mt_enable) return;
  call_short_help_hand(hint_voice(), p->x, p->y);
}

void short_18_contr::start_grab_demo() {
  if (short_18_pillow* p = plat::eng().first<short_18_pillow>()) {
    // on_step() plays the demo: cnt 0 is the way out, 1 the way back.
    p->help = true;
    p->cnt = 0;
  }
}

void short_18_pillow::on_create() {
  plat::Graphics& gfx = plat::eng().gfx();
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  sprite_index = load_sprite("spr_short_50_pillow", "shorts/short_50/pillow.png");
  // A loaded image only: every placeholder shares the gear's mask.
  if (sprite_index >= 0 && sprite_index != gfx.find_image("spr_gear")) {
    gfx.set_image_mask(sprite_index, plat::MaskBounds::Manual, {-20, -30, 180, 110});
  }
  image_xscale = image_yscale = s;
  xstart = x;
  ystart = y;
  last_x = x;
  p1 = g.g_x - 80 * s;
  p2 = g.g_x + 50 * s;
  p3 = g.g_x + 190 * s;
}

double short_18_pillow::cup_x(int cup) const { return cup == 1 ? p1 : (cup == 2 ? p2 : p3); }

int short_18_pillow::nearest_cup() const {
  int best = 1;
  for (int cup = 2; cup <= 3; ++cup) {
    // A tie keeps the cup further left. With cups at -80, 50 and 190 the borders lie at -15 and
    // 120.
    if (std::abs(x - cup_x(cup)) < std::abs(x - cup_x(best))) best = cup;
  }
  return best;
}

int short_18_pillow::snap() {
  mt_enable = false;
  md = false;
  plat::path_end(*this);
  const int cup = nearest_cup();
  x = cup_x(cup);
  // Moved along with x, or on_step() would take the jump for sliding and start the sound.
  last_x = x;
  stop_sound("snd_short_50_pillow_under");
  return cup;
}

void short_18_pillow::on_touch_press() {
  drag::on_touch_press();
  hide_short_help_hand();
  help = false;
  cnt = 0;
  plat::path_end(*this);
}

void short_18_pillow::on_global_release() {
  if (!md) return;
  drag::on_global_release();
  const short_18_cat* cat = plat::eng().first<short_18_cat>();
  // With the cat still idle, a release less than 60 pixels from the start puts the pillow back
  // without a flight, so on_path_end() sets nothing going. Once the cat walks, a release at the
  // same spot sends it to a cup instead.
  if (cat && cat->idle() && std::abs(x - xstart) < kPillowCommit) {
    x = xstart;
    rearm_hint();
    return;
  }
  stop_sound("snd_short_50_pillow_under");
  short_fly(*this, cup_x(nearest_cup()), ystart, kPillowFlight, 100);
}

void short_18_pillow::on_step() {
  drag::on_step();
  y = ystart;  // it slides sideways only
  if (help) {
    const double s = shorts_globals().g_scale;
    if (cnt == 0) {
      x += kDemoStep;
      // From -212 the demo turns at about 68, just past the second cup at 50.
      if (x - xstart > 280 * s) cnt = 1;
    } else {
      x -= kDemoStep;
      if (x <= xstart + kShortTolerance) {
        x = xstart;
        help = false;
        cnt = 0;
      }
    }
    if (auto* h = plat::eng().first<short_hand_help>()) {
      h->x = x;
      if (!help) h->move_end = true;
    }
  }
  const double moved = std::abs(x - last_x);
  last_x = x;
  const bool playing = sound_playing("snd_short_50_pillow_under");
  // Starting and stopping use different limits, so a slow slide between them leaves the sound as
  // it was.
  if (moved > 1 && !playing) {
    snd("snd_short_50_pillow_under", true);
  } else if (moved < kShortTolerance && playing) {
    stop_sound("snd_short_50_pillow_under");
  }
}

void short_18_pillow::on_path_end() {
  short_18_cat* cat = plat::eng().first<short_18_cat>();
  if (!cat || !cat->idle() || cat->correct_p < 1) return;
  const std::string n = std::to_string(cat->correct_p);
  // The walk goes by the right cup, not by the one the pillow has reached. The pillow can still be
  // moved while it plays; a later landing finds the cat no longer idle and starts nothing.
  short_set_anim(*cat, "action" + n);
  snd("snd_short_50_cat_walk" + n);
}

void short_18_cat::on_create() {
  sprite_index = load_sprite("spr_short_50_cat", "shorts/short_50/cat_json.json");
  image_xscale = image_yscale = shorts_globals().g_scale;
  short_set_anim(*this, "idle");
}

bool short_18_cat::idle() const { return short_get_anim(*this) == "idle"; }

void short_18_cat::on_animation_end() {
  if (ended) return;
  const std::string a = short_get_anim(*this);
  const std::string n = std::to_string(correct_p);
  if (a == "action1" || a == "action2" || a == "action3") {
    short_18_pillow* p = plat::eng().first<short_18_pillow>();
    // The choice is judged here, at the end of the walk: snap() takes the pillow even out of the
    // finger and puts it at the nearest cup. With no pillow the outcome is wrong.
    const bool right = p && p->snap() == correct_p;
    if (p && !right) p->depth = -1;
    if (right) {
      short_set_anim(*this, "action" + n + "_tru");
      snd("snd_short_50_pillow" + n);
    } else {
      short_set_anim(*this, "action" + n + "_wrong");
      snd("snd_short_50_cup" + n);
    }
    return;
  }
  // With correct_p 2 the names run action2, then action2_tru or action2_wrong.
  const bool tru = a == "action" + n + "_tru";
  if (!tru && a != "action" + n + "_wrong") return;
  ended = true;
  // After the first cup's animations the cat holds one frame before the last.
  finish_outcome(*this, a, !tru, correct_p == 1 ? 2 : 1);
}

void short_18_cat::on_draw() {
  StageClip clip(1);
  draw_self();
}
