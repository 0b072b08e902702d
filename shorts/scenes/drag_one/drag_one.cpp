/*
 * Lets a player drag one of three coloured pieces onto a receiver and plays the outcome. Each
 * make_pieces() builds three pieces and one receiver; a piece keeps its place of creation as its
 * home and, when released, goes back there or, inside the receiver's zone, commits. Committing
 * sets the controller's committed flag, hides the three pieces and starts a right or wrong
 * animation on the receiver, judged by the piece's colour against short_color. The end of that
 * animation sends event 2 to the controller, after zeroing the score if the choice was wrong.
 */
#include "shorts/scenes/drag_one/drag_one.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/engine.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"
#include "shorts/core/choose_color_game.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/core/stage_clip.h"

namespace {

constexpr int kWhite = 16777215;
constexpr double kFlightSpeed = 35;
// 720 steps, which is 12 seconds at 60 steps a second.
constexpr int kHintAgain = 12 * 60;

// A rectangle around the stage centre, scaled when it is tested, so it can be a constant while
// g_scale varies. With g_scale 2, kPlumberZone reaches from g_x + 40 to g_x + 520.
struct Zone {
  double left, top, right, bottom;  // stage units from the centre
  // Edges count as inside.
  bool holds(double x, double y) const {
    const ShortsGlobals& g = shorts_globals();
    const double s = g.g_scale;
    return x >= g.g_x + left * s && x <= g.g_x + right * s && y >= g.g_y + top * s && y <= g.g_y + bottom * s;
  }
};

constexpr Zone kPlumberZone{20, -180, 260, 20};
constexpr Zone kSockZone{-290, -310, -20, 60};
constexpr Zone kBoyZone{-270, -60, -60, 270};

// Where a committed patch flies: inside the sock zone at every stage scale.
constexpr double kPatchPlaceX = -110, kPatchPlaceY = -30;

int target() { return shorts_globals().short_color; }

// Holds the outcome's last frame, then the controller's `f_koef` (when wrong) and its finish.
void finish_outcome(plat::Instance& receiver, const std::string& anim, bool wrong) {
  short_hold_outcome(receiver, anim);
  if (auto* c = plat::eng().first<short_contr>()) {
    if (wrong) c->f_koef = 0;
    c->user_event(2);
  }
}

int list_entry(const std::vector<int>& list, std::size_t i) { return i < list.size() ? list[i] : kWhite; }

// A loaded image only: every placeholder shares the gear's mask.
void set_touch_box(int image, plat::MaskRect box) {
  plat::Graphics& gfx = plat::eng().gfx();
  if (image < 0 || image == gfx.find_image("spr_gear")) return;
  gfx.set_image_mask(image, plat::MaskBounds::Manual, box);
}

// Alpha 0 is more than looks: the patch code and the pipe's marker read it as the sign that a
// piece has been committed, so a commit must go through here.
template <class Piece>
void hide_all_pieces() {
  plat::eng().with<Piece>([](Piece& p) {
    p.mt_enable = false;
    p.image_alpha = 0;
    p.t_alpha = 0;
  });
}

template <class Piece>
void touch_all(bool on) {
  plat::eng().with<Piece>([on](Piece& p) { p.mt_enable = on; });
}

}  // namespace

// --- The pieces' common part ---

void short_drag_one_piece::on_create() {
  drag::on_create();
  xstart = x;
  ystart = y;
  const double s = shorts_globals().g_scale;
  image_xscale = image_yscale = s;
  // On a restart the pieces take touches at once; otherwise set_pieces_touch(true) has to open
  // them.
  mt_enable = shorts_globals().is_game_restart;
}

short_drag_one_contr* short_drag_one_piece::contr() { return plat::eng().first<short_drag_one_contr>(); }

bool short_drag_one_piece::committed() {
  const short_drag_one_contr* c = contr();
  return c && c->committed;
}

bool short_drag_one_piece::other_held() const {
  bool held = false;
  // The cast holds because the instances visited are of this piece's own type, which derives from
  // drag.
  plat::eng().with_type(type(), [&](plat::Instance& i) {
    if (&i != this && static_cast<drag&>(i).md) held = true;
  });
  return held;
}

void short_drag_one_piece::go_back() {
  // The 10 is in room pixels and not scaled. A drop 6 right and 8 down is exactly 10 away and is
  // put back without a flight; anything farther flies, untouchable until on_path_end().
  if (std::hypot(x - xstart, y - ystart) > 10) {
    mt_enable = false;
    short_fly(*this, xstart, ystart, kFlightSpeed, 100);
    snd("gc_wrong_1");
  } else {
    x = xstart;
    y = ystart;
    depth = -3;
  }
  if (short_drag_one_contr* c = contr()) c->alarm[10] = kHintAgain;
}

void short_drag_one_piece::on_path_end() {
  depth = -3;
  // A piece that lands after another was committed stays hidden and untouchable.
  mt_enable = !committed();
}

// --- Scene 5: the plumber ---

void short_5_contr::make_pieces() {
  short_contr::make_pieces();
  plat::Engine& e = plat::eng();
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  for (int i = 0; i < 3; ++i) {
    const double px = g.g_x - 200 * s + 200 * s * i;
    const double py = g.g_y + 230 * s + (i == 1 ? 35 * s : 0);
    const std::string n = std::to_string(i);
    const int img = load_sprite("spr_short_6_toobe_" + n, "shorts/short_5/toobe_" + n + ".png", 1, 2);
    auto* p = e.create<short_5_toobe>(px, py, -3);
    p->sprite_index = img;
    p->col = list_entry(colors_list, static_cast<std::size_t>(i));
    // Counts from 1 because it becomes part of the receiver's animation name, action1 to action3.
    p->num = i + 1;
  }
  auto* w = e.create<short_5_water>(g.g_x, g.g_y, -1);
  // The picture's slots do not follow the list: entries 0 and 1 are crossed, so the pipe with num
  // 1 has its colour in slot_1.
  short_colour_slots(*w, "slot_0", list_entry(colors_list, 1));
  short_colour_slots(*w, "slot_1", list_entry(colors_list, 0));
  short_colour_slots(*w, "slot_2", list_entry(colors_list, 2));
}

void short_5_contr::set_pieces_touch(bool on) { touch_all<short_5_toobe>(on); }

void short_5_contr::hint_cue() {
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  short_5_toobe* right = nullptr;
  plat::eng().with<short_5_toobe>([&](short_5_toobe& p) {
    if (!right && p.col == g.short_color) right = &p;
  });
  if (!right) return;
  // The hand ends at 150, -40, a point inside kPlumberZone, so copying its move commits the pipe.
  // If the zone moves, this point must move with it.
  call_short_help_hand(hint_voice(), right->x, right->y, g.g_x + 150 * s, g.g_y - 40 * s);
}

void short_5_toobe::on_create() {
  short_drag_one_piece::on_create();
  spr_t = load_sprite("spr_short_6_t", "shorts/short_5/t.png", 1, 2);
}

void short_5_toobe::on_touch_press() {
  if (other_held()) return;
  hide_short_help_hand();
  drag::on_touch_press();
  depth = -4;
}

void short_5_toobe::on_global_release() {
  // The release is global and reaches pipes that nobody holds; they must not be judged by it.
  if (!md) return;
  drag::on_global_release();
  if (!kPlumberZone.holds(x, y)) {
    go_back();
    return;
  }
  snd("snd_short_5_capture");
  if (short_drag_one_contr* c = contr()) c->committed = true;
  hide_all_pieces<short_5_toobe>();
  if (auto* w = plat::eng().first<short_5_water>()) {
    // Set before the event, which builds the animation name from it.
    w->toobe_num = num;
    w->user_event(col == target() ? 0 : 1);
  }
}

void short_5_toobe::on_step() {
  drag::on_step();
  // The marker at home fades out in five steps while the pipe is held and comes back afterwards.
  // The alpha test keeps it hidden once hide_all_pieces() has run.
  if (md) {
    t_alpha = short_step_real(t_alpha, -0.2, 0);
  } else if (image_alpha > 0) {
    t_alpha = short_step_real(t_alpha, 0.2, 1);
  }
}

void short_5_toobe::on_draw() {
  plat::Graphics& gfx = plat::eng().gfx();
  if (spr_t >= 0) gfx.draw_image(spr_t, 0, xstart, ystart, image_xscale, image_yscale, 0, plat::kWhite, t_alpha);
  if (sprite_index >= 0) {
    gfx.draw_image(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, col, image_alpha);
  }
}

void short_5_water::on_create() {
  const double s = shorts_globals().g_scale;
  sprite_index = load_sprite("spr_short_5_color_plumber", "shorts/short_5/color_plumber.json");
  image_xscale = image_yscale = s;
  short_set_anim(*this, "idle");
  short_colour_slots(*this, "slot_3", target());
}

// For pipe 2 the right outcome is action2 and the wrong one action2_2.
void short_5_water::on_user_event(int n) {
  const std::string a = "action" + std::to_string(toobe_num);
  if (n == 0) {
    short_set_anim(*this, a);
    snd("snd_short_5_correct");
  } else if (n == 1) {
    short_set_anim(*this, a + "_2");
    snd("snd_short_5_wrong");
  }
}

void short_5_water::on_animation_end() {
  // An animation end may be reported again after the outcome; ended lets the finish go out once.
  if (ended) return;
  const std::string a = short_get_anim(*this);
  for (const char* n : {"1", "2", "3"}) {
    const std::string right = std::string("action") + n;
    if (a == right || a == right + "_2") {
      ended = true;
      finish_outcome(*this, a, a != right);
      return;
    }
  }
}

// --- Scene 6: the sock ---

int short_6_sock_colour(const std::vector<int>& list) {
  const ShortsGlobals& g = shorts_globals();
  if (!g.shorts_all_colors) return kWhite;
  // A copy, because the shuffle must not reorder the shared palette.
  std::vector<int> palette = *g.shorts_all_colors;
  plat::eng().rng().shuffle(palette);
  for (int c : palette) {
    // With the colours in the list left out, the sock itself cannot match one of the patches.
    if (c != kShortsBlack && std::find(list.begin(), list.end(), c) == list.end()) return c;
  }
  return kWhite;
}

void short_6_contr::make_pieces() {
  short_contr::make_pieces();
  plat::Engine& e = plat::eng();
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    const int img = load_sprite("spr_short_6_patchwork_" + n, "shorts/short_6/patchwork_" + n + ".png");
    auto* p = e.create<short_6_patch>(g.g_x - 200 * s + 200 * s * i, g.g_y + 220 * s, -3);
    p->sprite_index = img;
    p->col = list_entry(colors_list, static_cast<std::size_t>(i));
    p->num = i + 1;
  }
  auto* sock = e.create<short_6_sock>(g.g_x, g.g_y, -2);
  sock->col = short_6_sock_colour(colors_list);
  short_colour_slots(*sock, "slot_0_0", sock->col, true);
  short_colour_slots(*sock, "slot_0_3", sock->col, true);
  // The slots run against the list: entry 0 goes to slot_3_0 and entry 2 to slot_1_0.
  short_colour_slots(*sock, "slot_3_0", list_entry(colors_list, 0), true);
  short_colour_slots(*sock, "slot_2_0", list_entry(colors_list, 1), true);
  short_colour_slots(*sock, "slot_1_0", list_entry(colors_list, 2), true);
}

void short_6_contr::set_pieces_touch(bool on) { touch_all<short_6_patch>(on); }

void short_6_contr::hint_cue() {
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  short_6_patch* right = nullptr;
  plat::eng().with<short_6_patch>([&](short_6_patch& p) {
    if (!right && p.col == g.short_color) right = &p;
  });
  if (!right) return;
  // The hand ends at the very point a captured patch flies to, which lies in kSockZone.
  call_short_help_hand(hint_voice(), right->x, right->y, g.g_x + kPatchPlaceX * s, g.g_y + kPatchPlaceY * s);
}

void short_6_patch::on_touch_press() {
  // Stricter than other_held(): a captured patch has md false while it still flies to the sock, so
  // done must be tested too.
  bool busy = false;
  plat::eng().with<short_6_patch>([&](short_6_patch& p) {
    if (&p != this && (p.md || p.done)) busy = true;
  });
  if (busy || done) return;
  hide_short_help_hand();
  drag::on_touch_press();
  depth = -4;
}

void short_6_patch::on_global_release() { release_step(); }

// Reached in two ways: a finger lifts (md), or a captured patch has finished shrinking (done). A
// finger lifted during the capture flight therefore commits at once, and the zero alpha then stops
// the shrinking from committing a second time.
void short_6_patch::release_step() {
  if (!md && !done) return;
  if (image_alpha <= 0) return;  // committed already
  drag::on_global_release();
  if (!kSockZone.holds(x, y)) {
    go_back();
    return;
  }
  done = true;
  if (short_drag_one_contr* c = contr()) c->committed = true;
  hide_all_pieces<short_6_patch>();
  if (auto* sock = plat::eng().first<short_6_sock>()) {
    sock->patch_num = num;
    sock->user_event(col == target() ? 0 : 1);
  }
}

void short_6_patch::on_step() {
  drag::on_step();
  if (image_alpha <= 0 || !kSockZone.holds(x, y)) return;
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  if (md) {
    // The patch cannot be dragged through the sock: it leaves the finger here.
    md = false;
    // Touch goes off as well, so the patch cannot be lifted again on its way.
    mt_enable = false;
    done = true;
    short_fly(*this, g.g_x + kPatchPlaceX * s, g.g_y + kPatchPlaceY * s, kFlightSpeed, 100);
  }
  // A patch flying back past the sock is not taken in.
  if (!done) return;
  // At g_scale 1 this takes six steps: 0.9, 0.8, 0.7, 0.6, 0.5, then 0.45, where release_step()
  // commits. The 0.1 is not scaled, so a larger stage needs more steps.
  image_xscale = short_step_real(image_xscale, -0.1, 0.45 * s);
  image_yscale = image_xscale;
  if (short_real_eq(image_xscale, 0.45 * s)) release_step();
}

void short_6_patch::on_path_end() {
  // A captured patch may land before it is committed; the common code would then make it touchable
  // again.
  if (done) return;
  short_drag_one_piece::on_path_end();
}

void short_6_patch::on_draw() {
  if (sprite_index < 0) return;
  plat::eng().gfx().draw_image(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, col,
                               image_alpha);
}

void short_6_sock::on_create() {
  sprite_index = load_sprite("spr_short_6_sock", "shorts/short_6/7_color_sock.json");
  image_xscale = image_yscale = shorts_globals().g_scale;
  short_set_anim(*this, "idle");
}

void short_6_sock::on_user_event(int n) {
  const std::string a = "action" + std::to_string(patch_num);
  if (n == 0) {
    short_set_anim(*this, a + "_2");
    snd("snd_short_6_correct");
  } else if (n == 1) {
    short_set_anim(*this, a);
    snd("snd_short_6_wrong");
  }
}

void short_6_sock::on_animation_end() {
  if (ended) return;
  const std::string a = short_get_anim(*this);
  for (const char* n : {"1", "2", "3"}) {
    const std::string wrong = std::string("action") + n;
    if (a == wrong || a == wrong + "_2") {
      ended = true;
      // The plain name is the wrong outcome here, unlike in scene 5: action3 zeroes the score,
      // action3_2 keeps it.
      finish_outcome(*this, a, a == wrong);
      return;
    }
  }
}

void short_6_sock::on_draw() {
  StageClip clip(1);
  draw_self();
}

// --- Scene 19: the boy and the two-colour balls ---

int short_19_pair(int t, int second) {
  switch (t) {
    case kShortsBlack: return 1;
    case kShortsRed: return 2;
    case kShortsBrown: return second == kShortsBlue ? 3 : 15;
    case kShortsGreen: return 4;
    case kShortsYellow: return 5;
    case kShortsPink: return second == kShortsRed ? 6 : 13;
    case kShortsGrey: return 7;
    case kShortsPurple: return second == kShortsGreen ? 8 : 14;
    case kShortsLightBlueEnFr:
    case kShortsLightBlueOther: return 9;
    case kShortsWhite: return 10;
    case kShortsBlue: return 11;
    case kShortsOrange: return 12;
    default: return 1;
  }
}

void short_19_contr::make_pieces() {
  plat::Engine& e = plat::eng();
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  num = short_19_pair(g.short_color, g.short_second_color);
  // This scene fills colors_list itself and does not call the base make_pieces().
  colors_list = create_colors_list(2, 1, g.short_second_color);
  const int top_f = load_sprite("spr_short_53_b_top_f", "shorts/short_53/54_0.png");
  const int top_t = load_sprite("spr_short_53_b_top_t", "shorts/short_53/54_2.png");
  const double places[3][2] = {{210, 145}, {90, 70}, {210, 40}};
  // Hands out the second colours so that one wrong ball carries the target there. With target red,
  // second colour blue and the list green, red, yellow, the balls become green with red, red with
  // blue, and yellow with blue.
  bool target_on_top_given = false;
  for (int i = 0; i < 3; ++i) {
    auto* b = e.create<short_19_ball>(g.g_x + places[i][0] * s, g.g_y + places[i][1] * s, -3);
    b->col_0 = list_entry(colors_list, static_cast<std::size_t>(i));
    if (b->col_0 == g.short_color) {
      b->col_1 = g.short_second_color;
      b->spr_b_t = top_t;
    } else {
      b->col_1 = target_on_top_given ? g.short_second_color : g.short_color;
      target_on_top_given = true;
      b->spr_b_t = top_f;
    }
  }
  e.create<short_19_boy>(g.g_x, g.g_y, -1);
}

void short_19_contr::set_pieces_touch(bool on) { touch_all<short_19_ball>(on); }

std::string short_19_contr::intro_voice() const { return row().intro.with(shorts_globals().short_color_name, num); }
std::string short_19_contr::hint_voice() const { return row().hint.with(shorts_globals().short_color_name, num); }

void short_19_contr::hint_cue() {
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  short_19_ball* right = nullptr;
  plat::eng().with<short_19_ball>([&](short_19_ball& b) {
    if (!right && b.col_0 == g.short_color) right = &b;
  });
  if (!right) return;
  call_short_help_hand(hint_voice(), right->x, right->y, g.g_x - 105 * s, g.g_y + 105 * s);
}

void short_19_ball::on_create() {
  short_drag_one_piece::on_create();
  sprite_index = load_sprite("spr_short_53_b", "shorts/short_53/54_1.png");
  spr_t = load_sprite("spr_short_53_t", "shorts/short_53/54_3.png");
  set_touch_box(sprite_index, {-15, -10, 100, 90});
}

void short_19_ball::on_touch_press() {
  if (other_held()) return;
  drag::on_touch_press();
  hide_short_help_hand();
  depth = -4;
}

void short_19_ball::on_global_release() {
  // Not only a held ball: one whose press was refused is put back at its lift.
  if (committed()) return;
  // Balls at rest get here too; their distance from home is 0, so go_back() merely sets them in
  // place.
  drag::on_global_release();
  if (!kBoyZone.holds(x, y)) {
    // No flight follows a drop this near, so on_path_end() will not bring the marker back. The
    // limit must stay the same as in go_back().
    if (std::hypot(x - xstart, y - ystart) <= 10) t_alpha = 1;
    go_back();
    return;
  }
  if (short_drag_one_contr* c = contr()) c->committed = true;
  hide_all_pieces<short_19_ball>();
  if (auto* boy = plat::eng().first<short_19_boy>()) {
    short_colour_slots(*boy, "slot7_1", col_0, true);
    short_colour_slots(*boy, "slot7_2", col_0, true);
    short_colour_slots(*boy, "slot8_1", col_1, true);
    short_colour_slots(*boy, "slot8_2", col_1, true);
    // The main colour alone decides: a ball that has the target as its second colour still counts
    // as wrong.
    if (col_0 == target()) {
      short_set_anim(*boy, "action_1");
      snd("snd_short_53_boy2");
    } else {
      short_set_anim(*boy, "action_2");
      snd("snd_short_53_boy1");
    }
  }
}

void short_19_ball::on_step() {
  drag::on_step();
  // This only fades the marker; unlike the pipe's, it returns in one go when the ball is home.
  if (md) t_alpha = short_step_real(t_alpha, -0.2, 0);
}

void short_19_ball::on_path_end() {
  short_drag_one_piece::on_path_end();
  if (!committed()) t_alpha = 1;
}

void short_19_ball::on_draw() {
  plat::Graphics& gfx = plat::eng().gfx();
  if (spr_t >= 0) gfx.draw_image(spr_t, 0, xstart, ystart, image_xscale, image_yscale, 0, plat::kWhite, t_alpha);
  if (sprite_index >= 0) {
    gfx.draw_image(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, col_0, image_alpha);
  }
  if (spr_b_t >= 0) gfx.draw_image(spr_b_t, 0, x, y, image_xscale, image_yscale, image_angle, col_1, image_alpha);
}

void short_19_boy::on_create() {
  sprite_index = load_sprite("spr_short_53_boy", "shorts/short_53/54.json");
  image_xscale = image_yscale = shorts_globals().g_scale;
  short_set_anim(*this, "idle");
}

void short_19_boy::on_animation_end() {
  if (ended) return;
  const std::string a = short_get_anim(*this);
  if (a == "action_1") {
    ended = true;
    // The right outcome goes back to idle and sends the finish itself; the wrong one holds its
    // frame through finish_outcome(), which also zeroes the score.
    short_set_anim(*this, "idle");
    if (auto* c = plat::eng().first<short_contr>()) c->user_event(2);
  } else if (a == "action_2") {
    ended = true;
    finish_outcome(*this, a, true);
  }
}

void short_19_boy::on_draw() {
  StageClip clip(1);
  draw_self();
}
