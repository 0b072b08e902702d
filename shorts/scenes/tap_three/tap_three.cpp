/*
 * Runs six tap-one-of-three scenes from one table row each. The controller's make_pieces creates
 * the scene's piece, colours its three choices and stores the same colours in the piece. A tap
 * goes from on_touch_press through choice_at to choose, which starts the reaction; when its
 * animation ends, f_koef is zeroed for a wrong colour and the controller's user event 2 is raised,
 * once per piece. A piece finds its row through its `scene` field, so that must be set before
 * row() is used. Scenes 10 and 13 replace parts of this path, and in scene 13 a separate artist
 * ends the scene.
 */
#include "shorts/scenes/tap_three/tap_three.h"

#include <algorithm>
#include <map>

#include "platform/audio/audio.h"
#include "platform/runtime/engine.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/stage_clip.h"

namespace {

// Each block starts from an empty row so that nothing carries over: scene 14's hold_from_end of 2
// is back to 1 for scene 15. Rectangles count from tap_anchor and hints from hint_anchor, both in
// stage units that are scaled only on use.
std::map<int, TapScene> build() {
  std::map<int, TapScene> m;
  TapScene r;

  // No sounds or reaction are given here, because the monster overrides choose and
  // on_animation_end and takes none of them from the row.
  r = {};
  r.scene = 10;
  r.key = "spr_short_14_monster";
  r.file = "shorts/short_14/15_color_monster_feeding.json";
  r.first_anim = "idle_0";
  r.choice_slots = {"slot0", "slot1", "slot2"};
  r.tap_anchor = r.hint_anchor = {-180, 220};
  r.rects = {{{-75, -120, 85, 20}, {105, -100, 265, 40}, {280, -110, 440, 30}}};
  r.hints = {{{0, -60}, {185, -40}, {360, -50}}};
  m[10] = r;

  r = {};
  r.scene = 13;
  r.key = "spr_short_26_strings";
  r.file = "shorts/short_26/strings.json";
  r.first_anim = "idle";
  // Moves only the image: choice_at counts from the stage centre plus tap_anchor and does not add
  // `place`, so shifting the guitar means shifting its rectangles and hints as well.
  r.place = {20, -30};
  r.depth = -2;
  r.choice_slots = {"slot1", "slot2", "slot3"};
  r.exact_slots = true;
  r.tap_anchor = r.hint_anchor = {0, 105};
  r.rects = {{{-320, 0, 120, 70}, {-320, 70, 195, 140}, {-320, 140, 260, 210}}};
  r.hints = {{{-100, 45}, {-50, 105}, {0, 175}}};
  m[13] = r;

  r = {};
  r.scene = 14;
  r.key = "spr_short_29_umbrella";
  r.file = "shorts/short_29/umbrella.json";
  r.first_anim = "idle_1";
  r.choice_slots = {"slot_0", "slot_1", "slot_2"};
  r.tap_anchor = {-200, 220};
  r.hint_anchor = {-200, 200};
  r.rects = {{{-95, -90, 70, 90}, {110, -90, 280, 90}, {330, -90, 495, 90}}};
  r.hints = {{{0, 0}, {185, 0}, {415, 0}}};
  r.tap_sounds = {"snd_shorts_click_2"};
  r.result_slots = {"slot_3"};
  r.right_anim = "action_1_1";
  r.right_snd = "snd_short_29_right";
  r.wrong_anim = "action_2_1";
  r.wrong_snd = "snd_short_29_wrong";
  r.hold_from_end = 2;
  m[14] = r;

  r = {};
  r.scene = 15;
  r.key = "spr_short_38_bean";
  r.file = "shorts/short_38/39_cauliflower.json";
  r.first_anim = "idle";
  r.choice_slots = {"slot1_1", "slot2_1", "slot3_1"};
  r.exact_slots = true;
  r.tap_anchor = r.hint_anchor = {-212, 210};
  r.rects = {{{-85, -80, 80, 85}, {120, -80, 305, 85}, {330, -80, 515, 85}}};
  r.hints = {{{0, 0}, {210, 0}, {420, 0}}};
  r.tap_sounds = {"snd_shorts_click_2", "snd_short_38_cabbage"};
  r.result_slots = {"slot4"};
  r.right_anim = "action_1";
  r.right_snd = "snd_short_38_right";
  r.wrong_anim = "action_2";
  r.wrong_snd = "snd_short_38_wrong";
  m[15] = r;

  r = {};
  r.scene = 16;
  r.key = "spr_short_43_mechanic";
  r.file = "shorts/short_43/sto.json";
  r.first_anim = "idle";
  r.choice_slots = {"slot1", "slot2", "slot3"};
  r.tap_anchor = r.hint_anchor = {-180, 220};
  r.rects = {{{-60, -80, 60, 90}, {120, -80, 240, 90}, {300, -80, 420, 90}}};
  r.hints = {{{0, 0}, {180, 0}, {360, 0}}};
  r.tap_sounds = {"snd_shorts_click_2"};
  r.result_slots = {"slot0"};
  // Matched by its whole name because it begins with choice 1's prefix; the prefix "slot1" would
  // recolour that choice too.
  r.result_exact = "slot1_3";
  r.right_anim = "action_1";
  r.right_snd = "snd_short_43_right";
  r.wrong_anim = "action_2";
  r.wrong_snd = "snd_short_43_wrong";
  m[16] = r;

  r = {};
  r.scene = 17;
  r.key = "spr_short_46_chair";
  r.file = "shorts/short_46/47_boy.json";
  r.first_anim = "idle";
  r.choice_slots = {"slot3", "slot4", "slot5"};
  r.tap_anchor = r.hint_anchor = {-200, 220};
  r.rects = {{{-80, -85, 80, 90}, {90, -85, 250, 90}, {260, -85, 420, 90}}};
  r.hints = {{{0, 0}, {170, 0}, {340, 0}}};
  r.tap_sounds = {"snd_shorts_click_2"};
  r.result_slots = {"slot6"};
  r.right_anim = "action_1";
  r.right_snd = "snd_short_46_right";
  r.wrong_anim = "action_2";
  r.wrong_snd = "snd_short_46_wrong";
  m[17] = r;
  return m;
}

short_contr* controller() { return plat::eng().first<short_contr>(); }

// Every voice of the scene's ambient loop.
void stop_ambient() {
  const short_contr* c = controller();
  // A row without an ambient name, or a name that gives no sound index, leaves the audio
  // untouched.
  if (!c || c->row().ambient.empty()) return;
  const int sound = sound_named(c->row().ambient);
  if (sound >= 0) game_audio().stop(sound);
}

// The default can only mean scene 17, since make_pieces returns early for a scene without a row.
const plat::ObjectType& piece_type(int scene) {
  switch (scene) {
    case 10: return short_10_monster::static_type();
    case 13: return short_13_guitar::static_type();
    case 14: return short_14_puddle::static_type();
    case 15: return short_15_bean::static_type();
    case 16: return short_16_mechanic::static_type();
    default: return short_17_chair::static_type();
  }
}

}  // namespace

// The table is built on the first call and kept until the program ends, so the returned pointer
// stays valid and callers may hold it.
const TapScene* tap_scene(int scene) {
  static const std::map<int, TapScene> kRows = build();
  auto it = kRows.find(scene);
  return it == kRows.end() ? nullptr : &it->second;
}

// --- short_tap_piece ---

void short_tap_piece::on_create() {
  // make_pieces fills in `scene` and the choice colours only after creation, so row() cannot be
  // used here.
  mtObj::on_create();
  mask_index = plat::eng().gfx().find_image(kMask);
  col_1 = col_2 = col_3 = col = kNoColour;
}

// Edges count as inside and the lowest number wins. In scene 13 rectangles 1 and 2 share the edge
// at 70, which at scale 1 is 105 + 70 = 175 below the stage centre; a tap there, within both
// widths, gives choice 1.
int short_tap_piece::choice_at(double px, double py) const {
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  const double ax = g.g_x + row().tap_anchor.x * s, ay = g.g_y + row().tap_anchor.y * s;
  for (int n = 1; n <= 3; ++n) {
    const TapScene::Rect& r = row().rects[static_cast<std::size_t>(n - 1)];
    if (px >= ax + r.left * s && px <= ax + r.right * s && py >= ay + r.top * s && py <= ay + r.bottom * s) return n;
  }
  return 0;
}

// Has a meaning only once a tap has put a choice's colour into `col`.
bool short_tap_piece::right() const { return col == shorts_globals().short_color; }

void short_tap_piece::on_touch_press() {
  // Any tap is the child's first touch, also one that misses every choice.
  hide_short_help_hand();
  const int n = choice_at(mt_mouse_x, mt_mouse_y);
  if (n == 0) {
    // A miss keeps the piece touchable and sets the controller's alarm 10 to 720 steps again.
    if (short_contr* c = controller()) c->alarm[10] = kMissRearm;
    return;
  }
  // The colour goes in before choose, which paints the result slots with it and compares it with
  // the target. Switching touch off keeps a second tap from starting another reaction.
  col = col_of(n);
  mt_enable = false;
  choose(n);
}

void short_tap_piece::choose(int) {
  const TapScene& r = row();
  // Scene 15 stops its loop before the clicks, the others after: the same frame either way.
  for (const std::string& s : r.tap_sounds) snd(s);
  stop_ambient();
  for (const std::string& prefix : r.result_slots) short_colour_slots(*this, prefix, static_cast<plat::Colour>(col));
  if (!r.result_exact.empty()) short_colour_slots(*this, r.result_exact, static_cast<plat::Colour>(col), true);
  // The two names must differ within a row, because on_animation_end tells right from wrong by the
  // name alone.
  short_set_anim(*this, right() ? r.right_anim : r.wrong_anim);
  snd(right() ? r.right_snd : r.wrong_snd);
}

// `reacted` lets the ending through once. The factor is zeroed before the event so that the event
// already sees it.
void short_tap_piece::finish(bool wrong) {
  if (reacted) return;
  reacted = true;
  short_contr* c = controller();
  if (!c) return;
  if (wrong) c->f_koef = 0;
  c->user_event(2);
}

void short_tap_piece::on_animation_end() {
  const TapScene& r = row();
  const std::string anim = short_get_anim(*this);
  // An idle animation also ends here, and must neither be held nor finish the scene.
  if (reacted || (anim != r.right_anim && anim != r.wrong_anim)) return;
  short_hold_outcome(*this, anim, r.hold_from_end);
  finish(anim == r.wrong_anim);
}

void short_tap_piece::on_draw() {
  StageClip clip(1);
  draw_self();
}

// --- short_10_monster ---

void short_10_monster::on_create() {
  // The first idle comes after 240 steps; on_timer then sets the alarm to 480 after each one.
  short_tap_piece::on_create();
  alarm[0] = kFirstIdle;
}

void short_10_monster::on_touch_press() {
  // Touch is already off after a choice, but set_pieces_touch can turn it on again; `done` then
  // still prevents a second meal.
  if (done) {
    hide_short_help_hand();
    return;
  }
  short_tap_piece::on_touch_press();
}

void short_10_monster::on_timer(int n) {
  // Once a food is chosen the timer is not set again, so no idle animation can replace the eating.
  if (n != 0 || done) return;
  const bool first = plat::eng().rng().irandom_range(0, 1) == 0;
  short_set_anim(*this, first ? "idle_1" : "idle_2");
  snd(first ? "snd_short_14_monster1" : "snd_short_14_monster2");
  alarm[0] = kIdleEvery;
}

void short_10_monster::choose(int n) {
  // Indexed by choice, not by the number in the name: choice 1 plays eat3, choice 2 eat1 and
  // choice 3 eat2.
  static const char* kEat[3] = {"snd_short_14_eat3", "snd_short_14_eat1", "snd_short_14_eat2"};
  snd("snd_shorts_click_2");
  done = true;
  short_set_anim(*this, "action_" + std::to_string(n));
  snd(kEat[n - 1]);
}

void short_10_monster::on_animation_end() {
  // The animations form a chain: action_n, then action_tru_0 or action_wrong_0, then idle_0 and
  // finish. `anim` is a copy taken first, so the test passed to finish still sees the animation
  // that ended, not the new idle_0.
  const std::string anim = short_get_anim(*this);
  if (anim == "idle_1" || anim == "idle_2") {
    short_set_anim(*this, "idle_0");
  } else if (anim == "action_1" || anim == "action_2" || anim == "action_3") {
    short_set_anim(*this, right() ? "action_tru_0" : "action_wrong_0");
    snd(right() ? "snd_short_14_action2" : "snd_short_14_action1");
  } else if (anim == "action_tru_0" || anim == "action_wrong_0") {
    short_set_anim(*this, "idle_0");
    finish(anim == "action_wrong_0");
  }
}

// --- short_13_guitar ---

void short_13_guitar::choose(int n) {
  // Only the string sounds now. The verdict waits for this piece's own alarm 10, 120 steps later,
  // which is not the controller's alarm of that number.
  stop_ambient();
  short_set_anim(*this, "action_string_" + std::to_string(n));
  snd("snd_short_26_string");
  alarm[10] = kSlideAfter;
}

void short_13_guitar::on_timer(int n) {
  if (n != 10) return;
  hide = true;
  short_music_gain(0.3);
  plat::eng().with<short_13_artist>([this](short_13_artist& a) {
    short_set_anim(a, right() ? "action1" : "action2");
    snd(right() ? "snd_short_26_right" : "snd_short_26_wrong");
  });
}

// The step of 10 is not scaled but the distance is: 32 steps at scale 1, 64 at scale 2. The
// minimum stops the slide exactly at its end.
void short_13_guitar::on_step() {
  if (!hide) return;
  y = std::min(y + kSlide, ystart + kSlideBy * shorts_globals().g_scale);
}

// Replaces the shared ending, so the guitar never finishes the scene itself; the artist does.
void short_13_guitar::on_animation_end() { short_set_anim(*this, "idle"); }

// --- short_13_artist ---

void short_13_artist::on_animation_end() {
  const std::string anim = short_get_anim(*this);
  if (anim != "action1" && anim != "action2") return;
  short_music_gain(1);
  short_set_anim(*this, "idle");
  snd("snd_short_26_idle", true);
  // The flag lives on the guitar, so a later end of a reaction cannot report twice. Without a
  // guitar the scene still ends.
  if (auto* g = plat::eng().first<short_13_guitar>()) {
    if (g->reacted) return;
    g->reacted = true;
  }
  short_contr* c = controller();
  if (!c) return;
  if (anim == "action2") c->f_koef = 0;
  c->user_event(2);
}

void short_13_artist::on_draw() {
  StageClip clip(1);
  draw_self();
}

// --- short_tap_contr ---

void short_tap_contr::make_pieces() {
  plat::Engine& e = plat::eng();
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  const TapScene* r = tap_scene(scene());
  short_contr::make_pieces();
  if (!r) return;

  if (r->scene == 13) {
    auto* a = e.create<short_13_artist>(g.g_x, g.g_y, -1);
    a->image_xscale = a->image_yscale = s;
    a->sprite_index = load_sprite("spr_short_26_artist", "shorts/short_26/fretlark.json");
    short_set_anim(*a, "idle");
  }

  auto* p = static_cast<short_tap_piece*>(
      e.create_type(piece_type(r->scene), g.g_x + r->place.x * s, g.g_y + r->place.y * s, r->depth));
  // Comes right after creation because the piece's methods look up their row through it.
  p->scene = r->scene;
  p->mt_enable = g.is_game_restart;
  p->sprite_index = load_sprite(r->key, r->file);
  short_set_anim(*p, r->first_anim);
  p->image_xscale = p->image_yscale = s;
  // The monster itself wears the target colour under its three foods.
  if (r->scene == 10) short_colour_slots(*p, "slot", static_cast<plat::Colour>(g.short_color));
  // Must follow the monster's colouring: its prefix "slot" also covers slot0 to slot2, which get
  // their own colours here. A choice missing from colors_list becomes kNoColour, and the colour
  // drawn is also the one stored for the tap.
  for (int n = 1; n <= 3; ++n) {
    const std::size_t i = static_cast<std::size_t>(n - 1);
    const int c = i < colors_list.size() ? colors_list[i] : kNoColour;
    short_colour_slots(*p, r->choice_slots[i], static_cast<plat::Colour>(c), r->exact_slots);
    (n == 1 ? p->col_1 : n == 2 ? p->col_2 : p->col_3) = c;
  }
}

short_tap_piece* short_tap_contr::piece() const { return plat::eng().first<short_tap_piece>(); }

void short_tap_contr::set_pieces_touch(bool on) {
  if (short_tap_piece* p = piece()) p->mt_enable = on;
}

// Points at the first choice in the target colour and shows nothing if none has it. For choice 2
// of scene 14 the hand goes to (-200 + 185, 200 + 0) = (-15, 200) from the stage centre, times the
// scale.
void short_tap_contr::hint_cue() {
  const short_tap_piece* p = piece();
  const TapScene* r = tap_scene(scene());
  if (!p || !r) return;
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  for (int n = 1; n <= 3; ++n) {
    if (p->col_of(n) != g.short_color) continue;
    const TapScene::Point& h = r->hints[static_cast<std::size_t>(n - 1)];
    call_short_help_hand(hint_voice(), g.g_x + (r->hint_anchor.x + h.x) * s, g.g_y + (r->hint_anchor.y + h.y) * s);
    return;
  }
}

// The registry is global, so the engine argument is not needed. The shared bases short_tap_piece
// and short_tap_contr are not listed, only the types derived from them.
void register_short_tap_three(plat::Engine&) {
  for (const plat::ObjectType* t :
       {&short_10_contr::static_type(), &short_13_contr::static_type(), &short_14_contr::static_type(),
        &short_15_contr::static_type(), &short_16_contr::static_type(), &short_17_contr::static_type(),
        &short_10_monster::static_type(), &short_13_guitar::static_type(), &short_13_artist::static_type(),
        &short_14_puddle::static_type(), &short_15_bean::static_type(), &short_16_mechanic::static_type(),
        &short_17_chair::static_type()}) {
    plat::TypeRegistry::get().add(*t);
  }
}
