/*
 * Runs a pour as a chain of animations: pour() starts "action", whose end picks "correct" or
 * "wrong" from bol. "correct" freezes the can on the last frame of "action" and calls the game
 * over, while "wrong" returns to "idle" and brings the paint cans back. The slot colours come from
 * example, defaulte and succes, which the task set-up must have filled before a pour.
 */
#include "colour_games/g7/banka.h"

#include <algorithm>
#include <string>

#include "colour_games/g7/banka_idle.h"
#include "colour_games/g7/g7_recipes.h"
#include "platform/gfx/colour.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/game_over/create_game_over.h"
#include "shell/sound/snd.h"
#include "shell/utilities/utilities.h"

namespace {

constexpr const char* kInside[] = {"col_1_1", "col_1_3"};
constexpr const char* kPoured[] = {"col_2_1", "col_2_3"};
constexpr const char* kResult[] = {"col_0_9", "col_0_10"};
constexpr const char* kTargetMarks[] = {"col_3_0", "col_3_1", "col_3_2", "col_3_3", "col_3_4",
                                        "col_3_5", "col_3_6", "col_3_7", "col_3_8"};
constexpr const char* kWhiteMarks[] = {"li_0_0", "li_0_1", "li_0_2", "li_0_3", "li_0_4",
                                       "li_0_5", "li_0_6", "li_0_7", "li_0_8"};

void random_sound(const std::string& stem) { snd(stem + std::to_string(plat::eng().rng().irandom_range(1, 3))); }

}  // namespace

void banka::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_banka");
  set_anim(*this, "idle");
  depth = kDepth;
  sndoff = true;
  marks = 1;
}

void banka::on_step() {
  if (get_anim(*this) != "idle") {
    // This runs on each frame outside "idle", so the true set when "action" ends is undone by the
    // next step. The one set when "wrong" ends lasts, because the can is in "idle" by then.
    sndoff = false;
    // A full fade takes 20 frames at 0.05 each; the limits stop the opacity from passing 0 or 1.
    marks = std::max(0.0, marks - kFadeStep);
  } else {
    marks = std::min(1.0, marks + kFadeStep);
  }
  paint_target_marks(marks);
  paint_white_marks(marks);
}

void banka::on_timer(int n) {
  if (n == 0) voice = get_sound_g7(examplei);
}

void banka::pour(int poured, bool right) {
  bol = right;
  set_anim(*this, "action");
  image_speed = 1;
  paint_inside(defaulte);
  paint_poured(poured);
  if (right) {
    paint_result(example);
  } else {
    // The mix is kept in a field because the result is painted again when "action" ends, after the
    // poured colour is no longer at hand. At 0.5 a channel with 200 and 100 becomes 150.
    coler = plat::merge_colour(poured, defaulte, 0.5);
    paint_result(coler);
  }
  paint_target_marks(1);
  paint_white_marks(1);
}

void banka::on_animation_end() {
  // The name is read once, before the branches change the animation, so one ending is handled by
  // one branch only.
  const std::string ended = get_anim(*this);
  if (ended == "action") {
    paint_inside(defaulte);
    paint_poured(succes);
    paint_result(bol ? example : coler);
    set_anim(*this, bol ? "correct" : "wrong");
    random_sound(bol ? "gc_right_" : "gc_wrong_");
    sndoff = true;
  } else if (ended == "correct") {
    set_anim(*this, "action");
    // Frames count from 0, so a 30-frame "action" is held on frame 29.
    if (skeleton) plat::skeletons().stop_on_frame(*this, skeleton->frame_count("action") - 1);
    // If the held "action" kept playing it would end again and start "correct" over. The room's
    // game-over step sets the speed back to 1.
    image_speed = 0;
    paint_inside(defaulte);
    paint_poured(succes);
    paint_result(example);
    // The pick-up sound stays off after a right mix until a wrong pour has ended,
    // whether the next task follows at once or after the celebration.
    create_game_over();
  } else if (ended == "wrong") {
    set_anim(*this, "idle");
    paint_inside(defaulte);
    paint_poured(succes);
    paint_result(example);
    plat::Engine& e = plat::eng();
    // The can that poured wrongly hid and deactivated itself. It is activated first, so that the
    // loop can reach it and show it.
    e.activate_all();
    e.with<banka_idle>([](banka_idle& c) { c.visible = true; });
    sndoff = true;
  }
}

void banka::on_room_end() {
  alarm[0] = -1;
  // The handle is kept after the clip has run out, so it is checked before the stop.
  if (voice != -1 && game_audio().is_playing(voice)) game_audio().stop(voice);
  voice = -1;
}

// The count must match the array passed, since its length cannot be seen through the pointer.
// Without a skeleton state nothing is painted.
void banka::paint(const char* const* slots, int count, int colour, double alpha) {
  plat::SkeletonState* s = plat::skeletons().state(*this);
  if (!s) return;
  for (int i = 0; i < count; ++i) s->set_slot_colour(slots[i], colour, alpha);
}

void banka::paint_inside(int colour) { paint(kInside, 2, colour, 1); }
void banka::paint_poured(int colour) { paint(kPoured, 2, colour, 1); }
void banka::paint_result(int colour) { paint(kResult, 2, colour, 1); }
void banka::paint_target_marks(double alpha) { paint(kTargetMarks, 9, example, alpha); }
void banka::paint_white_marks(double alpha) { paint(kWhiteMarks, 9, plat::kWhite, alpha); }
