/*
 * Runs two tapping scenes in which only the right pieces move the bar on. Each controller lays out
 * its pieces from a table and gives them colours from colors_list; a tapped piece then changes the
 * controller's counts and recomputes f_koef. The bubbles raise the finish, user_event(2), at the
 * sixth right press, while the wolves leave it to the end of a run or a jump. Touch is switched
 * both by the controllers and by the pieces themselves, so both sides have to keep a spent piece
 * out of play.
 */
#include "shorts/scenes/counted_tap/counted_tap.h"

#include <string>

#include "platform/runtime/engine.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/stage_clip.h"

namespace {

template <class C>
C* controller() {
  return plat::eng().first<C>();
}

short_hand_help* hand() { return plat::eng().first<short_hand_help>(); }

// The hand turned so that it reaches the point from the stage's middle.
void orient_hand(double px, double py, double below_from) {
  short_hand_help* h = hand();
  if (!h) return;
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  h->image_xscale = px >= g.g_x ? -s : s;
  h->image_yscale = py >= below_from ? -s : s;
}

}  // namespace

// Wrong taps cancel right ones, so the result can fall below zero. A koef of 3 with 4 right, 1
// wrong and n = 6 gives 1.5. n must not be 0; the callers here pass kGoal.
double short_counted_score(double koef, int right, int wrong, int n) {
  return koef * static_cast<double>(right - wrong) / static_cast<double>(n);
}

// --- short_8_pop_it ---

void short_8_pop_it::on_create() {
  mtObj::on_create();
  spr_pop_it_up = load_sprite("spr_short_9_pop_it_up", "shorts/short_9/2_1.png");
  spr_pop_it_down = load_sprite("spr_short_9_pop_it_down", "shorts/short_9/2_2.png");
  sprite_index = spr_pop_it_up;
  image_xscale = image_yscale = shorts_globals().g_scale;
}

void short_8_pop_it::on_touch_press() {
  short_8_contr* c = controller<short_8_contr>();
  sprite_index = spr_pop_it_down;
  // Touch goes off and the timer starts before any check, so a bubble pressed after the finish
  // still goes in and comes back up.
  mt_enable = false;
  alarm[0] = kPressed;
  // A bubble pressed once the scene is over changes nothing: the learning update and
  // the end report have taken the score.
  if (!c || c->finish_g) return;
  if (col == shorts_globals().short_color) {
    snd("snd_short_9_correct");
    done = true;
    ++c->correct_answ_cnt;
    c->f_koef = short_counted_score(c->koef, c->correct_answ_cnt, c->wrong_answ_cnt, short_8_contr::kGoal);
    // The count rises by one at a time and a right bubble takes no second touch, so equality is
    // met once.
    if (c->correct_answ_cnt == short_8_contr::kGoal) c->user_event(2);
  } else {
    snd("snd_short_9_wrong");
    ++c->wrong_answ_cnt;
    c->f_koef = short_counted_score(c->koef, c->correct_answ_cnt, c->wrong_answ_cnt, short_8_contr::kGoal);
  }
}

void short_8_pop_it::on_timer(int n) {
  if (n != 0) return;
  // A right bubble leaves here with its touch still off and fades in on_step(); a wrong one pops
  // up again below.
  if (done) {
    hide = true;
    return;
  }
  sprite_index = spr_pop_it_up;
  snd("snd_short_9_wrong_bask");
  // After the sixth right bubble a raised bubble takes no touch again.
  const short_8_contr* c = controller<short_8_contr>();
  mt_enable = !c || (!c->finish_g && c->correct_answ_cnt < short_8_contr::kGoal);
}

void short_8_pop_it::on_step() {
  if (hide) image_alpha = short_step_real(image_alpha, -kFade, 0);
}

// --- short_8_contr ---

void short_8_contr::make_pieces() {
  plat::Engine& e = plat::eng();
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  short_contr::make_pieces();
  // The colours are shuffled, not the places: next runs through the list row by row over the 19
  // bubbles. The goal can be reached only if the list holds the target colour at least six times.
  e.rng().shuffle(colors_list);
  std::size_t next = 0;
  for (const Row& r : kRows) {
    for (int i = 0; i < r.bubbles; ++i) {
      auto* b = e.create<short_8_pop_it>(g.g_x + (r.first_x + kStep * i) * s, g.g_y + r.y * s, kDepth);
      b->col = next < colors_list.size() ? colors_list[next] : kNoColour;
      b->image_blend = b->col;
      b->mt_enable = g.is_game_restart;
      ++next;
    }
  }
}

std::vector<short_8_pop_it*> short_8_contr::bubbles() const {
  std::vector<short_8_pop_it*> out;
  plat::eng().with<short_8_pop_it>([&](short_8_pop_it& b) { out.push_back(&b); });
  return out;
}

void short_8_contr::set_pieces_touch(bool on) {
  // A bubble still pressed in has alarm[0] running and is left out; its own timer decides when
  // touch returns.
  for (short_8_pop_it* b : bubbles()) b->mt_enable = on && !b->done && b->alarm[0] < 0;
}

void short_8_contr::hint_cue() {
  const ShortsGlobals& g = shorts_globals();
  for (const short_8_pop_it* b : bubbles()) {
    if (b->col != g.short_color || b->done) continue;
    orient_hand(b->x, b->y, g.g_y);
    call_short_help_hand(hint_voice(), b->x, b->y);
    return;
  }
}

void short_8_contr::finish_steps() {
  for (short_8_pop_it* b : bubbles()) b->mt_enable = false;
}

double short_8_contr::bar_count() const { return correct_answ_cnt; }

// --- short_9_lamb ---

void short_9_lamb::on_touch_press() {
  hide_short_help_hand();
  short_9_contr* c = controller<short_9_contr>();
  if (!c) return;
  // A wolf counts once, since run is set at the tap and blocks a second count. A lamb keeps its
  // touch, so each further tap on it lowers the score again.
  if (correct) {
    if (run || done) return;
    mt_enable = false;
    run = true;
    ++c->cnt;
    c->f_koef = short_counted_score(c->koef, c->cnt, c->wrong_answ_cnt, short_9_contr::kGoal);
    if (c->cnt == short_9_contr::kGoal) c->set_pieces_touch(false);
    short_set_anim(*this, "action_2");
    snd("snd_short_13_correct");
  } else {
    ++c->wrong_answ_cnt;
    c->f_koef = short_counted_score(c->koef, c->cnt, c->wrong_answ_cnt, short_9_contr::kGoal);
    // A lamb tapped in the middle of a jump is no longer in idle, so it changes to jump_2.
    short_set_anim(*this, short_get_anim(*this) == "idle" ? "jump" : "jump_2");
    snd("snd_short_4_capture");
  }
}

void short_9_lamb::on_animation_end() {
  const std::string anim = short_get_anim(*this);
  if (anim == "action_2") {
    short_set_anim(*this, "run");
    // The run goes downwards and to one side: left for a positive image_xscale, otherwise right.
    const double dx = image_xscale > 0 ? -kRun : kRun;
    short_fly(*this, x + dx, y + kRun, kPathSpeed, kPathFactor);
    if (short_9_contr* c = controller<short_9_contr>()) c->alarm[10] = kRearm;
  } else if (anim == "jump" || anim == "jump_2") {
    short_set_anim(*this, plat::eng().rng().irandom_range(0, 1) == 0 ? "idle" : "idle_2");
    if (short_9_contr* c = controller<short_9_contr>()) c->piece_ended();
  }
}

void short_9_lamb::on_path_end() {
  done = true;
  if (short_9_contr* c = controller<short_9_contr>()) c->piece_ended();
}

void short_9_lamb::on_step() {
  // Depth follows y by the same rule as at creation, so a running wolf is sorted anew against the
  // animals it passes.
  if (run) depth = -y;
}

void short_9_lamb::on_draw() {
  StageClip clip(2);
  draw_self();
}

// --- short_9_contr ---

void short_9_contr::make_pieces() {
  plat::Engine& e = plat::eng();
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  game_task_done = false;
  cnt1 = cnt2 = cnt3 = 0;
  spr_bg_back = load_sprite("spr_short_13_bg_back", "shorts/short_13/short_bg_back.png");
  spr_bg_front = load_sprite("spr_short_13_bg_front", "shorts/short_13/short_bg_front.png");
  spr_cloud1 = load_sprite("spr_short_13_bg_cloud1", "shorts/short_13/cloud_2.png");
  spr_cloud2 = load_sprite("spr_short_13_bg_cloud2", "shorts/short_13/cloud_1.png");
  spr_cloud3 = load_sprite("spr_short_13_bg_cloud3", "shorts/short_13/cloud_0.png");
  short_contr::make_pieces();

  const int wolf = load_sprite("spr_short_13_wolf", "shorts/short_13/wolf.json");
  for (std::size_t l = 0; l < coord_sheeps.size(); ++l) {
    const Place& p = coord_sheeps[l];
    const double py = g.g_y + p.y * s;
    auto* a = e.create<short_9_lamb>(g.g_x + p.x * s, py, -py);
    a->mt_enable = g.is_game_restart;
    a->col = l < colors_list.size() ? colors_list[l] : kNoColour;
    double k = s;
    // The test is the reverse of the bubbles': an animal of another colour is the right one here.
    // Only these raise cnt, so the list must give at least five of them.
    if (a->col != g.short_color) {
      a->correct = true;
      a->sprite_index = wolf;
      short_set_anim(*a, "idle");
      short_colour_slots(*a, "slot_1", static_cast<plat::Colour>(a->col));
      k = 0.9 * s;
    } else {
      a->sprite_index = load_sprite("spr_short_13_lamb_" + std::to_string(l), "shorts/short_13/sheep.json");
      short_set_anim(*a, e.rng().irandom_range(0, 1) == 0 ? "idle" : "idle_2");
      short_colour_slots(*a, "slot_0", static_cast<plat::Colour>(a->col));
    }
    a->image_xscale = k * p.facing;
    a->image_yscale = k;
  }
}

std::vector<short_9_lamb*> short_9_contr::animals() const {
  std::vector<short_9_lamb*> out;
  plat::eng().with<short_9_lamb>([&](short_9_lamb& a) { out.push_back(&a); });
  return out;
}

void short_9_contr::set_pieces_touch(bool on) {
  // The cnt test keeps touch off after the fifth wolf, even when a later call asks for it on.
  for (short_9_lamb* a : animals()) a->mt_enable = on && !a->run && !a->done && cnt < kGoal;
}

bool short_9_contr::goal_reached() const { return cnt >= kGoal; }

void short_9_contr::hint_cue() {
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  for (const short_9_lamb* a : animals()) {
    if (a->done || a->run || a->col == g.short_color) continue;
    // The edge below which the hand points up is 100 room units under the centre.
    orient_hand(a->x, a->y, g.g_y + 100);
    // The aim shifts to the side the animal would run to: at scale 1 with a positive image_xscale,
    // 20 left and 30 up.
    const double sign = a->image_xscale > 0 ? 1 : a->image_xscale < 0 ? -1 : 0;
    call_short_help_hand(hint_voice(), a->x - 20 * s * sign, a->y - 30 * s);
    return;
  }
}

void short_9_contr::piece_ended() {
  // cnt rises at the tap, not at the end of the run, so after the fifth tap the first run or jump
  // to end raises the finish, even with another wolf still under way. Once finish_steps() has set
  // the flag, later ends do nothing.
  if (cnt == kGoal && !game_task_done) user_event(2);
}

void short_9_contr::finish_steps() { game_task_done = true; }

double short_9_contr::bar_count() const { return cnt; }

void short_9_contr::draw_backdrop() {
  plat::Graphics& gfx = plat::eng().gfx();
  const double s = shorts_globals().g_scale;
  if (spr_bg_back >= 0) gfx.draw_image(spr_bg_back, 0, x, y, s, s);
  {
    // The clip ends with this block, so it covers the clouds but not the front picture.
    StageClip clip(1);
    if (spr_cloud1 >= 0) gfx.draw_image(spr_cloud1, 0, x - 140 * s + cnt1, y - 280 * s, s, s);
    if (spr_cloud2 >= 0) gfx.draw_image(spr_cloud2, 0, x + 110 * s + cnt2, y - 285 * s, s, s);
    if (spr_cloud3 >= 0) gfx.draw_image(spr_cloud3, 0, x + 150 * s + cnt3, y - 270 * s, s, s);
  }
  // The drift advances with each draw, in pixels whatever the scale. cnt1 covers 700 pixels, from
  // -270 to 430, in about 4000 draws before it jumps back.
  cnt1 += 0.175;
  if (cnt1 > 430) cnt1 = -270;
  cnt2 += 0.175;
  if (cnt2 > 240) cnt2 = -460;
  cnt3 += 0.18;
  if (cnt3 > 150) cnt3 = -560;
  if (spr_bg_front >= 0) gfx.draw_image(spr_bg_front, 0, x, y, s, s);
}

void register_shorts_counted_tap(plat::Engine&) {
  for (const plat::ObjectType* t : {&short_8_contr::static_type(), &short_9_contr::static_type(),
                                    &short_8_pop_it::static_type(), &short_9_lamb::static_type()}) {
    plat::TypeRegistry::get().add(*t);
  }
}
