/*
 * Handles a button's answer from press to unlock. A press takes the lock shared by all buttons,
 * compares the button's row with the object's image and starts a face; drawing the face counts it
 * down, and its end arms the timer that releases the lock. A second flag, key_block, is set by
 * g4_obj for each task and cleared by the right answer, so a solved task takes no more answers.
 */
#include "colour_games/g4/g4_col.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "colour_games/g4/g4_obj.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics.h"
#include "shell/colours/cols.h"
#include "shell/game_over/create_game_over.h"
#include "shell/globals.h"
#include "shell/sound/play_list.h"
#include "shell/sound/snd.h"

namespace {

int random_sound(const std::string& stem, int count) {
  return sound_named(stem + std::to_string(plat::eng().rng().irandom_range(1, count)));
}

}  // namespace

void g4_col::on_create() {
  mtObj::on_create();
  plat::Engine& e = plat::eng();
  sprite_index = e.gfx().find_image("spr_g4_col");
  face_image_ = e.gfx().find_image("spr_g4_face");
  image_speed = 0;
  // This colour is provisional; timer 0 draws the final one.
  col = choose_active_colors_g2();
  face = kNone;
  face_al = 0;
  shell_globals().blockMultyTouch = false;
}

void g4_col::on_timer(int n) {
  plat::Engine& e = plat::eng();
  if (n == 0) {
    // The button compares itself with the others' present colours, settled or not. As each one
    // redraws in turn against all the rest, the last to settle leaves them all different.
    auto taken = [&] {
      bool same = false;
      e.with<g4_col>([&](g4_col& other) { same = same || (&other != this && other.col == col); });
      return same;
    };
    do {
      col = choose_active_colors_g2();
    } while (taken());
    if (auto row = cols.row(col)) image_blend = row->value;
  } else if (n == 1) {
    shell_globals().blockMultyTouch = false;
  } else if (n == 2) {
    create_game_over();
  }
}

void g4_col::on_step() { image_alpha += kFadeIn; }

void g4_col::on_touch_press() {
  plat::Engine& e = plat::eng();
  ShellGlobals& g = shell_globals();
  g4_obj* obj = e.first<g4_obj>();
  if (!obj || !obj->opaque() || g.blockMultyTouch) return;
  g.blockMultyTouch = true;
  // The lock stays until a face ends or the next task's buttons come.
  if (!g.key_block || face != kNone) return;

  // The clips are listed in order: the tap, then the verdict, then the colour's name after a right
  // answer.
  std::vector<int> list{random_sound("gc_item_tap_", 5)};
  if (col == static_cast<int>(obj->image_index)) {
    e.user_event_all<analytics>(1);
    list.push_back(random_sound("gc_right_", 3));
    g.key_block = false;
    if (auto row = cols.row(col)) list.push_back(sound_named(std::string(row->clip)));
    face = kHappy;
    if (g.voice != 0) {
      // With the voice on, the task ends from the list's completion callback; otherwise timer 2
      // ends it.
      play_list(std::move(list), [](const std::vector<plat::Value>&) { create_game_over(); });
    } else {
      alarm[2] = kQuietEndFrames;
    }
  } else {
    list.push_back(random_sound("gc_wrong_", 3));
    play_list(std::move(list));
    face = kSad;
  }
  face_al = kFaceStart;
}

void g4_col::on_draw() {
  draw_self();
  if (face != kNone) draw_face();
}

// The face runs its course as it is drawn, one step a drawn frame.
void g4_col::draw_face() {
  plat::Engine& e = plat::eng();
  g4_obj* obj = e.first<g4_obj>();
  // From 2 in steps of 0.03, the face starts to fade at the 34th drawn frame and is gone at the
  // 67th; the lock opens 60 frames later.
  face_al -= kFaceStep;
  if (face == kSad && face_al > 0 && face_al < 1 && obj) {
    // Four swings of 10 degrees over the face's fading third.
    obj->image_angle = std::sin(face_al * 1440 * std::numbers::pi / 180) * 10;
  }
  // The faces are images 0 and 1, hence the face minus one. The countdown runs even without a
  // picture, so the lock is still released.
  if (face_image_ != -1) {
    e.gfx().draw_image(face_image_, face - 1, x - kFaceLeft, y, 1, 1, 0, plat::kWhite, std::min(face_al, 1.0));
  }
  if (face_al <= 0) {
    // The wobble stops short of zero: at the last opacity, 0.02, the object is still tilted by
    // about 4.8 degrees.
    if (obj) obj->image_angle = 0;
    face = kNone;
    alarm[1] = kUnlockFrames;
  }
}
