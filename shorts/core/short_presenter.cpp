/*
 * Runs a short's voiced hints and its answer button. A cue ducks the music, calls the bear and
 * sets up the hand, whose voice reports back through custom event 1: that restores the music, may
 * release the bear and tells the controller. The ends of the hand's animations then carry the cue
 * from step to step. Hand and bear meet through engine lookups and the `talk_end_bear` flag.
 * hide_short_help_hand cuts a hint short, and the button calls it before handing its answer to the
 * controller.
 */
#include "shorts/core/short_presenter.h"

#include <algorithm>
#include <cmath>

#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"
#include "shell/sound/snd_lfplay.h"
#include "shell/view/bg.h"
#include "shell/view/setup_view.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_contr.h"
#include "shorts/core/stage_clip.h"
#include "shorts/core/shorts_globals.h"

namespace {

constexpr double kMusicDucked = 0.2;

short_hand_help* the_hand() { return plat::eng().first<short_hand_help>(); }
// Of the cues below, the talking one alone sets `creator`; tap and drag cues go on with the
// controller it left there.
short_contr* creator_of(const short_hand_help& h) { return plat::eng().find_as<short_contr>(h.creator); }

bool in_room(int scene) { return plat::eng().room_name() == "rm_short_" + std::to_string(scene) + "_land"; }

double sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The gain of the shorts' music loop now; nothing when it is not playing.
void music_gain(double gain) { short_music_gain(gain); }

// Step 2 of every cue: the bear comes in on a random edge.
void call_bear(bool talking) {
  // A bear already on view is left alone unless a talking cue asks, so a tap or drag cue that
  // follows does not make it jump to another edge.
  if (shell_globals().voice == 0 || in_room(7)) return;
  shorts_bear* b = plat::eng().first<shorts_bear>();
  if (!b) return;
  if (!talking && b->image_alpha != 0) return;
  b->image_alpha = 1;
  // Must come before event 0, which places the bear by `state` and ignores values other than 0 and
  // 2.
  b->state = plat::eng().rng().irandom(1) == 0 ? 0 : 2;
  b->user_event(0);
}

// The shared start of the tap and drag cues.
short_hand_help* show_hand(const std::string& voice, double x, double y, int state) {
  short_hand_help* h = the_hand();
  music_gain(kMusicDucked);
  call_bear(false);
  if (!h) return nullptr;
  h->image_alpha = 1;
  h->x = x;
  h->y = y;
  h->state = state;
  h->talk_end = false;
  h->talk_end_bear = false;
  h->help_snd = voice;
  // A drag that has just ended may still be counting its linger; without this reset on_step would
  // hide the hand early in a new drag cue.
  h->path_over = false;
  h->cnt = 0;
  return h;
}

}  // namespace

// --- short_hand_help ---

void short_hand_help::on_create() {
  const double s = shorts_globals().g_scale;
  sprite_index = plat::eng().gfx().find_image("spr_hand_help");
  image_xscale = image_yscale = s;
  image_alpha = 0;
  state = 0;
}

bool short_hand_help::shown() const { return short_real_eq(image_alpha, 1); }

void short_hand_help::start_voice() {
  // With no voice there is no completion to wait for, so event 1 runs inside this call and
  // `talk_end` is already true when it returns.
  if (help_snd.empty()) {
    user_event(1);
    return;
  }
  snd_lfplay(help_snd, EventCallback::of(*this), 1);
}

void short_hand_help::on_user_event(int n) {
  if (n == 0) {
    path_over = false;
    cnt = 0;
    short_fly(*this, x_dest, y_dest, spd, kPathFactor);
  } else if (n == 1) {
    music_gain(1);
    talk_end = true;
    // The bear is released here during a tap or a carry. In the talking loop "action_1" it is not,
    // and it can stay leaning into the next cue.
    const std::string a = short_get_anim(*this);
    if (a == "action_0" || a == "action_2_1" || a == "action_2_2") talk_end_bear = true;
    // Comes last, so a cue the controller starts from here can reset the flags without their being
    // overwritten.
    if (short_contr* c = creator_of(*this)) c->on_hand_voice_end();
  }
}

void short_hand_help::on_path_end() {
  move_end = true;
  path_over = true;
  cnt = 0;
}

void short_hand_help::on_step() {
  if (state != 2 || !shown() || !path_over) return;
  // The count goes up before the test: steps 1 to 9 return and the tenth hides the hand.
  if (++cnt < kDragLinger) return;
  cnt = 0;
  path_over = false;
  move_end = false;
  image_alpha = 0;
}

// A drag runs "action_2_0" (grab), "action_2_1" (carry, until `move_end`), "action_2_2" (let go),
// then hides. "action_1" goes on until `talk_end`. The two waiting animations return without a
// change and are asked again at their next end.
void short_hand_help::on_animation_end() {
  const std::string a = short_get_anim(*this);
  if (a == "action_0") {
    talk_end = false;
    move_end = false;
    image_alpha = 0;
  } else if (a == "action_1") {
    if (!talk_end) return;
    talk_end = false;
    if (short_contr* c = creator_of(*this)) c->alarm[8] = 1;
  } else if (a == "action_2_0") {
    // Scene 18's voice was started by the tap cue, so this branch leaves voice and path alone and
    // hands the movement to the controller.
    if (in_room(18)) {
      if (short_contr* c = creator_of(*this)) c->start_grab_demo();
    } else {
      sd("snd_call = " + help_snd);
      start_voice();
      user_event(0);
    }
    short_set_anim(*this, "action_2_1");
  } else if (a == "action_2_1") {
    if (!move_end) return;
    talk_end = false;
    move_end = false;
    short_set_anim(*this, "action_2_2");
  } else if (a == "action_2_2") {
    image_alpha = 0;
    path_over = false;
  }
}

// --- the cues ---

void call_short_help_hand(const std::string& voice, plat::InstId creator) {
  music_gain(kMusicDucked);
  call_bear(true);
  short_hand_help* h = the_hand();
  if (!h) return;
  // The hand is invisible but still has to animate: the end of "action_1" is what sets the
  // controller's timer 8.
  h->image_alpha = 0;
  h->state = 0;
  h->help_snd = voice;
  h->creator = creator;
  h->talk_end_bear = false;
  h->start_voice();
  short_set_anim(*h, "action_1");
}

void call_short_help_hand(const std::string& voice, double x, double y) {
  short_hand_help* h = show_hand(voice, x, y, 1);
  if (!h) return;
  // Scene 18 grabs the pillow instead of tapping.
  short_set_anim(*h, in_room(18) ? "action_2_0" : "action_0");
  h->start_voice();
}

void call_short_help_hand(const std::string& voice, double x, double y, double x_dest, double y_dest) {
  short_hand_help* h = show_hand(voice, x, y, 2);
  if (!h) return;
  h->x_dest = x_dest;
  h->y_dest = y_dest;
  // No voice starts here: on_animation_end starts it together with the path once the grab has
  // finished.
  short_set_anim(*h, "action_2_0");
}

void hide_short_help_hand() {
  plat::Engine& e = plat::eng();
  if (short_hand_help* h = the_hand()) {
    if (h->shown()) {
      const std::string a = short_get_anim(*h);
      // A hand that is already letting go, or is tapping, is left to finish, as both of those
      // animations end by hiding it.
      if (a != "action_2_2" && a != "action_0") short_set_anim(*h, "action_2_2");
      if (h->state == 2) plat::path_end(*h);
    }
    // Done even when the hand is not showing, since a talking cue keeps it invisible.
    if (short_contr* c = creator_of(*h)) {
      c->first_press = true;
      c->alarm[10] = -1;
    }
  }
  if (shorts_bear* b = e.first<shorts_bear>()) {
    if (b->state == 0 || b->state == 2) {
      // Turns 0 into 1 or 2 into 3, the leaving state of the same edge.
      b->state += 1;
      b->talk = false;
    }
  }
}

// --- shorts_bear ---

void shorts_bear::on_create() {
  const double s = shorts_globals().g_scale;
  sprite_index = plat::eng().gfx().find_image("spr_shorts_bear");
  short_set_anim(*this, "idle");
  if (short_has_anim(*this, "idle")) image_speed = 0.6;
  image_xscale = image_yscale = 1.75 * s;
  image_alpha = 0;
  state = -1;
  talk = bear_speak = false;
  cnt = 0;
}

void shorts_bear::on_user_event(int n) {
  if (n != 0 || (state != 0 && state != 2)) return;
  const ViewGlobals& v = view_globals();
  const double s = shorts_globals().g_scale;
  const plat::RoomDef* room = plat::eng().room();
  y = (room ? room->height / 2.0 : 0) + 220 * s;
  const double size = std::abs(image_xscale);
  if (state == 0) {
    // Just outside the view: at scale 1 with the view from 0 to 1000, x is 1095 on the right or
    // -95 on the left. The sign of the horizontal scale records the edge, and on_timer reads it.
    x = v.view_x + v.view_width + 95 * s;
    image_xscale = size;
  } else {
    x = v.view_x - 95 * s;
    image_xscale = -size;
  }
  talk = true;
}

void shorts_bear::on_step() {
  if (state == 0 || state == 2) {
    const double side = state == 0 ? 1 : -1;
    // From upright, nine steps of 5 degrees reach 45. Waves and release are handled after full
    // lean, so even a very short voice lets the bear come all the way in.
    if (talk && std::abs(image_angle) < kLean) image_angle = side * std::min(kLean, std::abs(image_angle) + kTurn);
    if (std::abs(image_angle) < kLean) return;
    // `bear_speak` lets the first wave be set once; from then on on_timer sets timer 10 again
    // itself.
    if (!bear_speak) {
      bear_speak = true;
      alarm[10] = 1;
    }
    short_hand_help* h = the_hand();
    if (h && h->talk_end_bear) {
      state += 1;
      talk = false;
      h->talk_end_bear = false;
    }
  } else if (state == 1 || state == 3) {
    const double side = state == 1 ? 1 : -1;
    image_angle = side * std::max(0.0, std::abs(image_angle) - kTurn);
    bear_speak = false;
    alarm[10] = -1;
    // On the left edge the result is -0.0, which still compares equal to 0.
    if (image_angle == 0) {
      image_alpha = 0;
      state = -1;
    }
  }
}

void shorts_bear::on_timer(int n) {
  if (n != 10) return;
  const double s = shorts_globals().g_scale;
  const double side = sign(image_xscale);
  auto* w = plat::eng().create<shorts_bear_soundwave>(x - 210 * s * side, y - 100 * s, depth - 1);
  w->image_xscale *= -side;
  // Recorded again after the flip, because on_create stored the unflipped scale and on_step takes
  // its sign from here.
  w->start_im_xsc = w->image_xscale;
  // At full lean on the right the angles run 50.5, 66.5, 58.5 and repeat (45 * 1.3 = 58.5, plus
  // -8, 8, 0); the left edge mirrors them.
  w->image_angle = offsets[static_cast<std::size_t>(cnt)] * side + image_angle * 1.3;
  cnt = (cnt + 1) % static_cast<int>(offsets.size());
  alarm[10] = kWaveEvery;
}

// --- shorts_bear_soundwave ---

void shorts_bear_soundwave::on_create() {
  const double s = shorts_globals().g_scale;
  sprite_index = plat::eng().gfx().find_image("spr_sound_all");
  image_xscale = image_yscale = 0.65 * s;
  image_alpha = 0.7;
  start_im_xsc = image_xscale;
}

void shorts_bear_soundwave::on_step() {
  const double s = shorts_globals().g_scale;
  const double rad = image_angle * M_PI / 180;
  // A mirrored wave travels backwards along its angle, so waves from either edge head into the
  // view.
  const double along = image_xscale < 0 ? -kSpeed : kSpeed;
  x += std::cos(rad) * along;
  y -= std::sin(rad) * along;
  // From 0.7 the fade lasts about 14 steps, in which the wave covers some 98 units.
  image_alpha -= kFade;
  const double size = std::min(std::abs(image_xscale) + 0.02 * s, 2 * s);
  image_xscale = size * sign(start_im_xsc);
  image_yscale = size;
  if (image_alpha <= kShortTolerance) plat::eng().destroy(this);
}

// --- short_choice_btn ---

void short_choice_btn::on_create() {
  btn::on_create();
  const double s = shorts_globals().g_scale;
  image_xscale = image_yscale = s;
  btn_auto_align = false;
  col = 0xFFFFFF;
  help = false;
  cnt = 0;
  game_finish = false;
}

void short_choice_btn::on_touch_press() {
  if (btn_frozen) return;
  if (btn_pos == 0) {
    if (short_contr* c = plat::eng().find_as<short_contr>(par_id)) {
      c->answer_pressed(*this);
    } else {
      snd("snd_short_all_yes");
    }
    start_squash();
  }
  btn_family_enable(false, this, true);
}

void short_choice_btn::on_user_event(int n) {
  if (n != 15) return;
  plat::Engine& e = plat::eng();
  // Must come before the timer is set below: it cancels timer 10 on the hand's creator, which
  // would wipe out the new idle hint if that is the same controller.
  hide_short_help_hand();
  // Touch is taken from all the choice buttons before the controller hears the answer, so a second
  // one cannot be pressed meanwhile.
  e.with<short_choice_btn>([](short_choice_btn& b) { b.mt_enable = false; });
  if (short_contr* c = e.find_as<short_contr>(par_id)) {
    c->alarm[10] = kRearm;
    c->user_event(correct ? 0 : 1);
  }
}

void short_choice_btn::on_step() {
  btn::on_step();
  const double s = shorts_globals().g_scale;
  if (help) {
    // Even phases grow and odd ones shrink, giving two pulses: at scale 1 the size goes 1, 1.1, 1,
    // 1.1, 1, and then `help` clears.
    const bool grow = cnt % 2 == 0;
    const double next =
        grow ? short_step_real(image_xscale, kPulseGrow, s + kPulseAbove) : short_step_real(image_xscale, -kPulseShrink, s);
    image_xscale = image_yscale = next;
    if (short_real_eq(next, grow ? s + kPulseAbove : s)) {
      if (++cnt > 3) {
        image_xscale = image_yscale = s;
        cnt = 0;
        help = false;
      }
    }
  }
  // At scale 1 the 14th step would reach 210 and is held at 200 below the start.
  if (game_finish) y = std::min(y + kSlide, ystart + kSlideBy * s);
}

void short_choice_btn::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  if (!g.image_exists(sprite_index)) return;
  // Has to stay in scope until the draw is done.
  StageClip clip;
  g.draw_image(sprite_index, 0, x, y, image_xscale, image_yscale, image_angle, static_cast<plat::Colour>(col),
               image_alpha);
}

// --- short_task ---

void short_task::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  // Read at each draw, so the square follows a change of target at once.
  g.set_colour(static_cast<plat::Colour>(shorts_globals().short_color));
  g.draw_rect(x - 40, y - 40, x + 40, y + 40, false);
}
