/*
 * Plays a yes-or-no queue: make_pieces() sets out a guard, two buttons and five persons numbered 0
 * to 4, and user event 0 or 1 carries an answer into answer(). That scores the person whose num
 * equals cnt, starts its animation and then advances cnt, which so names the next person. From
 * there animation ends drive the scene: the answered person moves the queue up and leaves, the
 * steppers open the buttons again, and the departure of person 4 raises event 2.
 */
#include "shorts/scenes/doorman/doorman.h"

#include <cmath>
#include <string>

#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/stage_clip.h"

namespace {

// The skeleton slot coloured for each person, by num: person 1 uses slot3, and nobody uses slot2.
constexpr int kSlotNumbers[short_0_contr::kAnswers] = {1, 3, 4, 5, 6};

short_0_contr* contr() { return plat::eng().first<short_0_contr>(); }

// The person now at the front of the queue: its place is the count of answers.
short_0_item* person(int num) {
  short_0_item* found = nullptr;
  plat::eng().with<short_0_item>([&](short_0_item& p) {
    if (p.num == num && !found) found = &p;
  });
  return found;
}

void buttons_touch(bool on) {
  plat::eng().with<short_choice_btn>([on](short_choice_btn& b) { b.mt_enable = on; });
}

}  // namespace

// --- short_0_contr ---

void short_0_contr::make_pieces() {
  plat::Engine& e = plat::eng();
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  hint = -1;
  steps = 0;

  auto* guard = e.create<short_0_security>(g.g_x + 170 * s, g.g_y + 150 * s, -2);
  guard->image_xscale = guard->image_yscale = s;
  guard->sprite_index = load_sprite("spr_short_0_security", "shorts/short_0/security_quard.json");

  for (const bool yes : {false, true}) {
    auto* b = e.create<short_choice_btn>(g.g_x + (yes ? 210 : -210) * s, g.g_y + 250 * s, -3);
    b->correct = yes;
    b->par_id = id();
    b->sprite_index = yes ? load_sprite("spr_short_0_yes", "shorts/short_0/yes.png")
                          : load_sprite("spr_short_0_no", "shorts/short_0/no.png");
    b->mt_enable = g.is_game_restart;
  }

  short_contr::make_pieces();

  for (int i = 0; i < kAnswers; ++i) {
    // Places run leftwards from -35 in steps of 110 stage units: -35, -145, -255, -365 and -475.
    // The first three stand on the stage, whose left edge is at -320.
    auto* p = e.create<short_0_item>(g.g_x - 35 * s - kPlace * s * i, g.g_y + 160 * s, -1);
    p->image_xscale = p->image_yscale = s;
    p->num = i;
    p->col = i < static_cast<int>(colors_list.size()) ? colors_list[static_cast<std::size_t>(i)] : kNoColour;
    const std::string n = std::to_string(i + 1);
    p->sprite_index = load_sprite("spr_short_0_persone_" + n, "shorts/short_0/persone_" + n + ".json");
    if (i >= 3) {
      // Left of the stage: they wait on the jump's first frame until the queue calls them.
      short_set_anim(*p, "jump");
      plat::skeletons().stop_on_frame(*p, 0);
      p->image_speed = 0;
    }
    short_colour_slots(*p, "slot" + std::to_string(kSlotNumbers[i]), static_cast<plat::Colour>(p->col));
  }
}

void short_0_contr::set_pieces_touch(bool on) { buttons_touch(on); }

bool short_0_contr::goal_reached() const { return cnt >= kAnswers; }

void short_0_contr::hint_cue() {
  const ShortsGlobals& g = shorts_globals();
  const short_0_item* p = person(cnt);
  if (!p) return;
  const double s = g.g_scale;
  hint = p->col == g.short_color ? 0 : 1;
  const std::string voice = "shorts_g0_p1_" + g.short_color_name + "_2";
  if (hint == 1) {
    call_short_help_hand(voice, g.g_x - 210 * s, g.g_y + 250 * s);
  } else {
    call_short_help_hand(voice, g.g_x + 210 * s, g.g_y + 250 * s);
  }
  if (auto* h = plat::eng().first<short_hand_help>()) {
    h->image_angle = hint == 1 ? -38 : 38;
    h->image_xscale = hint == 1 ? -s : s;
  }
}

void short_0_contr::answer_pressed(short_choice_btn& b) {
  // cnt must not have advanced yet, or the sound would judge the next person. With nobody at the
  // front, target is false and a no sounds right.
  const short_0_item* p = person(cnt);
  const bool target = p && p->col == shorts_globals().short_color;
  snd(b.correct == target ? "snd_short_all_yes" : "snd_short_all_no");
}

void short_0_contr::add_step(int by) {
  steps += by;
  // Recomputed from the whole count, not accumulated: three steps give koef * 3 / 5.
  f_koef = koef * steps / kAnswers;
}

void short_0_contr::answer(bool yes) {
  plat::Engine& e = plat::eng();
  e.with<short_0_security>([yes](short_0_security& guard) { short_set_anim(guard, yes ? "s_pass" : "s_refusal"); });
  short_0_item* p = person(cnt);
  if (p) {
    const bool target = p->col == shorts_globals().short_color;
    // Right both when a target person is let in and when another is turned away. From 0 steps, a
    // wrong yes leaves 0 and a wrong no gives -1.
    p->correct_answer = yes == target;
    if (p->correct_answer) {
      add_step(1);
    } else if (!yes || steps > 0) {
      // A wrong yes never takes the score below 0; a wrong no always costs.
      add_step(-1);
    }
    if (yes) {
      short_set_anim(*p, "passage");
      snd("snd_short_0_correct");
      p->stage = 4;
    } else {
      short_set_anim(*p, "leave");
      snd("snd_short_0_refusal");
      p->depth = -3;
    }
  }
  // Advanced at the answer, not at the departure: goal_reached() is already true while the fifth
  // person is still moving, and queue_moves_up() can skip whoever has been answered.
  ++cnt;
}

void short_0_contr::on_user_event(int n) {
  if (n == 0 || n == 1) {
    answer(n == 0);
    return;
  }
  short_contr::on_user_event(n);
}

// --- short_0_security ---

void short_0_security::on_animation_end() { short_set_anim(*this, "s_idle"); }

// --- short_0_item ---

void short_0_item::on_step() {
  if (stage != 3) return;
  // With g_scale 0.75 the way is 82.5 pixels: 16 steps cover 80, and the 17th is cut to end on
  // move_to.
  x = std::min(x + kStepSpeed, move_to);
  if (x < move_to) return;
  // Exactly on its place: 110 s is rarely a multiple of the step.
  x = move_to;
  stage = 0;
  short_set_anim(*this, "idle");
  // After the fifth answer nobody is left to step, so the buttons are not opened again from here.
  buttons_touch(true);
}

// When person 0 leaves, 1 and 2 walk one place, 3 is shifted from -365 to -255 and jumps in, and 4
// is shifted unseen to -365. When person 1 leaves, 4 jumps in the same way.
void short_0_item::queue_moves_up() {
  short_0_contr* c = contr();
  if (!c) return;
  const double s = shorts_globals().g_scale;
  const double place = short_0_contr::kPlace * s;
  const int from = num;
  plat::eng().with<short_0_item>([&](short_0_item& p) {
    if (&p == this || p.num < c->cnt) return;
    if (p.num >= from + 3) {
      p.x += place;
      if (p.num == from + 3) {
        short_set_anim(p, "jump");
        p.image_speed = 1;
        snd("snd_short_0_jump");
      }
      return;
    }
    short_set_anim(p, "step");
    p.move_to = p.x + place;
    p.stage = 3;
  });
}

void short_0_item::leave_stage() {
  // num is read before destroy(), after which no member is touched.
  const bool last = num == short_0_contr::kAnswers - 1;
  plat::eng().destroy(this);
  if (last) {
    if (short_0_contr* c = contr()) c->user_event(2);
  }
}

void short_0_item::on_animation_end() {
  const std::string anim = short_get_anim(*this);
  if (anim == "jump") {
    short_set_anim(*this, "idle");
  } else if (anim == "passage" && correct_answer) {
    queue_moves_up();
    leave_stage();
  } else if (anim == "passage") {
    const ShortsGlobals& g = shorts_globals();
    // A person wrongly let in plays one more animation before leaving. The queue moves up already
    // now, so the end of throwable has only the departure left to do.
    stage = 5;
    x = g.g_x - 320 * g.g_scale;
    y -= 10 * g.g_scale;
    short_set_anim(*this, "throwable");
    snd("snd_short_0_wrong");
    queue_moves_up();
  } else if (anim == "leave") {
    queue_moves_up();
    leave_stage();
  } else if (anim == "throwable") {
    leave_stage();
  }
}

void short_0_item::on_draw() {
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  const double h = plat::eng().room() ? plat::eng().room()->height : 0;
  if (stage == 4) {
    // The right edge at 95 cuts the person off at the door. Without a room the height is 0.
    StageClip clip(g.g_x - 320 * s, 0, g.g_x + 95 * s, h, 3);
    draw_self();
  } else if (stage == 5) {
    StageClip clip(g.g_x + 220 * s, 0, g.g_x + 320 * s, h, 2);
    draw_self();
  } else {
    StageClip clip(3);
    draw_self();
  }
}

void register_short_doorman(plat::Engine&) {
  for (const plat::ObjectType* t : {&short_0_contr::static_type(), &short_0_security::static_type(),
                                    &short_0_item::static_type()}) {
    plat::TypeRegistry::get().add(*t);
  }
}
