/*
 * Plays the passenger's animations and lets their ends drive the game: the second end of "fail-1"
 * frees it for a new attempt, and the end of "success-1" sends the boat along the controller's
 * path. The steps bring back the colour and fade the figure, and drawing hands the grey amount to
 * a shader.
 */
#include "action_games/boats/g10_char.h"

#include "action_games/boats/g10_boat.h"
#include "action_games/boats/g10_control.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "platform/skeleton/skeleton_state.h"
#include "shell/sound/snd.h"

bool g10_char::animates() const { return plat::skeletons().is_skeleton(sprite_index); }

std::string g10_char::animation() const { return skeleton ? skeleton->animation() : std::string(); }

void g10_char::play(const std::string& name) {
  sprite_index = start_sprite;
  image_speed = 1;
  if (plat::SkeletonState* s = plat::skeletons().state(*this)) s->set_animation(name);
}

void g10_char::fail() {
  play("fail-1");
  busy = true;
  aniCnt = 0;
  snd("g10_path_fail");
  // A placeholder never ends "fail-1": it is over at once.
  if (!animates()) {
    busy = false;
  }
}

void g10_char::on_animation_end() {
  const std::string a = animation();
  if (a == "fail-1") {
    // The first end only counts; the second returns to idle and clears `busy`.
    if (++aniCnt >= 2) {
      play("idle-1");
      busy = false;
    }
  } else if (a == "success-1" && !compl_) {
    if (g10_boat* b = plat::eng().first<g10_boat>()) b->sail(plat::eng().first<g10_control>()->pth);
  }
}

void g10_char::on_step() {
  // Runs from 1 to 0 in about ten frames once accept() has set `colour`.
  if (colour) desv = std::max(0.0, desv - 0.1);
  if (fade) {
    // Holds the pose reached so far. image_speed is zeroed afterwards, so this runs on the first
    // fading frame only.
    if (image_speed != 0 && skeleton) plat::skeletons().stop_on_frame(*this, skeleton->frame());
    image_speed = 0;
    image_alpha -= 0.1;
  }
}

void g10_char::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  const int shader = g.find_shader(g10_control::kShader);
  // Without the shader the passenger is still drawn, in its plain colours.
  const bool shaded = shader != -1 && g.set_shader(shader);
  if (shaded) g.set_uniform(boats_globals().desf, {static_cast<float>(desv)});
  draw_self();
  if (shaded) g.reset_shader();
}

void g10_char::on_room_end() {
  if (sound != -1) game_audio().stop(sound);
  sound = -1;
}
