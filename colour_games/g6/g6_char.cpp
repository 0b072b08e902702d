/*
 * Runs the animal's visit as a chain of animations, `on_animation_end` picking each next one:
 * "run-1" leads to "idle-1", "hungry-1" and "noeat-1" return there, and "eat-1" leads to "run-2",
 * which ends the task. An apple calls `eat` or `refuse`, and reads `block_drag` and
 * `block_after_success` before it can be picked up.
 */
#include "colour_games/g6/g6_char.h"

#include <cmath>

#include "colour_games/g6/g6_animals.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "services/analytics/analytics.h"
#include "shell/colours/cols.h"
#include "shell/game_over/create_game_over.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/sound/snd.h"

namespace {

// Takes the handle by reference and resets it, so a voice is not stopped twice.
void stop(int& voice) {
  if (voice != -1) game_audio().stop(voice);
  voice = -1;
}

}  // namespace


void g6_char::on_create() {
  // The place of creation is the target, so the animal must be moved to its starting point after
  // this.
  target_x = x;
  target_y = y;
  on = true;
  block_drag = 1;
  block_after_success = false;
  alarm[0] = kFirstHunger;
  alarm[1] = kRunSoundDelay;
  play("run-1");
}

std::string g6_char::animation() const {
  return skeleton ? skeleton->animation() : "";
}

void g6_char::play(const std::string& name) {
  if (plat::SkeletonState* s = plat::skeletons().state(*this)) {
    s->set_animation(name);
    s->set_frame(0);
  }
  image_speed = 1;
}

void g6_char::on_timer(int n) {
  if (n == 1) {
    // The names are looked up when the timer fires, not in `on_create`, which leaves the creator
    // time to set `soundID`.
    snd_hungry = sound_named(sound_hungry(soundID));
    snd_run = sound_named(sound_run(soundID));
    h_run = snd(snd_run);
  } else if (n == 0 && animation() == "idle-1") {
    // A hunger alarm that fires during another animation is dropped; the end of "hungry-1" or
    // "noeat-1" sets the next one.
    play("hungry-1");
    h_hungry = snd(snd_hungry);
  }
}

void g6_char::on_step() {
  if (std::hypot(x - target_x, y - target_y) < kSnap) {
    x = target_x;
    y = target_y;
  }
}

void g6_char::on_animation_end() {
  const std::string a = animation();
  if (a == "run-1") {
    stop(h_run);
    play("idle-1");
    block_drag = 0;
    x = target_x;
    y = target_y;
    hint_globals().help = false;
    if (controller_hand_help* c = plat::eng().first<controller_hand_help>()) c->alarm[0] = kHintDelay;
  } else if (a == "hungry-1" || a == "noeat-1") {
    if (a == "hungry-1") stop(h_hungry);
    play("idle-1");
    block_drag = 0;
    alarm[0] = kNextHunger;
  } else if (a == "eat-1") {
    // Turns the animal round for its run out.
    image_xscale = -image_xscale;
    play("run-2");
    h_run = snd(snd_run);
    stop(h_eat);
  } else if (a == "run-2" && !ended_) {
    // Keeps a further end of "run-2" from creating the game-over a second time.
    ended_ = true;
    // The runtime has wrapped the track to its start by now: back to its last frame.
    if (skeleton) plat::skeletons().stop_on_frame(*this, skeleton->frame_count("run-2") - 1);
    create_game_over(false);
  }
}

void g6_char::eat() {
  // From here no other apple can be picked up while the animal eats and leaves.
  block_after_success = true;
  plat::eng().user_event_all<analytics>(1);
  play("eat-1");
  // A colour without a clip is skipped, and the eating sound still plays.
  if (auto clip = name_col(val)) snd(*clip);
  h_eat = snd("g4_char_eat");
  // Ends the grey drawing: the animal appears in full colour once fed.
  on = false;
}

void g6_char::refuse() {
  // Eating, running and a head-shake already under way are not interrupted.
  const std::string a = animation();
  if (a == "idle-1" || a == "hungry-1") play("noeat-1");
}

void g6_char::on_draw() {
  if (!on) {
    draw_self();
    return;
  }
  plat::Graphics& g = plat::eng().gfx();
  const int grey = g.find_shader("shd_desaturateL");
  // If the shader is not found or cannot be set, the animal is drawn in its own colours.
  const bool shaded = grey != -1 && g.set_shader(grey);
  draw_self();
  if (shaded) g.reset_shader();
}

void g6_char::stop_sounds() {
  stop(h_hungry);
  stop(h_run);
}

void g6_char::free_image() {
  // Both the room's end and destruction come here; the -1 left by the first call makes the second
  // do nothing.
  if (sprite_index == -1) return;
  plat::Graphics& g = plat::eng().gfx();
  const int image = sprite_index;
  sprite_index = -1;
  skeleton.reset();
  if (image != g.gear()) g.delete_image(image);
}

void g6_char::on_destroy() {
  stop_sounds();
  free_image();
}

void g6_char::on_room_end() {
  stop_sounds();
  free_image();
}
