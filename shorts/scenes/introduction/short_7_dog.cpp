/*
 * Plays the dog's clips and zoom. on_animation_end picks what follows each clip and reports to the
 * controller through its alarms, its touch switch and event 2, while on_step moves the scale
 * according to scale_state. The controller in turn sets scale_state and starts the barking clips.
 */
#include "shorts/scenes/introduction/short_7_dog.h"

#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"
#include "shell/sound/snd_lfplay.h"
#include "shell/view/load_sprite.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_contr.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/stage_clip.h"

void short_7_dog::start_loop() { snd("snd_short_8_dog", true); }

void short_7_dog::on_create() {
  const ShortsGlobals& g = shorts_globals();
  sprite_index = load_sprite("spr_short_8_dog", "shorts/short_8/9_dog_and_colors.json");
  short_set_anim(*this, "start");
  snd("snd_short_8_start");
  start_loop();
  col = g.short_color;
  short_colour_slots(*this, "slot1", col, true);
  short_colour_slots(*this, "slot_0", col);
  image_xscale = image_yscale = g.g_scale;
  scale_state = 0;
}

void short_7_dog::on_step() {
  const double s = shorts_globals().g_scale;
  if (scale_state == 1) {
    // Scale and height change together, so zooming out returns the dog to its starting y. From 1
    // to 3 times the stage scale takes about 34 steps, a rise of some 578 stage units.
    image_xscale += kZoomStep * s;
    y -= kRise * s;
    if (image_xscale >= kZoomed * s - kShortTolerance) scale_state = 0;
  } else if (scale_state == -1) {
    if (image_xscale > s + kShortTolerance) {
      image_xscale -= kZoomStep * s;
      y += kRise * s;
    }
    if (image_xscale <= s + kShortTolerance) scale_state = 0;
  }
  image_yscale = image_xscale;
}

void short_7_dog::on_timer(int n) {
  if (n == 10) scale_state = -1;
}

void short_7_dog::on_animation_end() {
  plat::Engine& e = plat::eng();
  auto* c = e.find_as<short_7_contr>(contr);
  const std::string a = short_get_anim(*this);
  if (a == "start") {
    snd_lfplay("shorts_g8_p1");
    const bool voice = shell_globals().voice != 0;
    short_set_anim(*this, voice ? "idle_2" : "idle_1");
    // Without voice there is nothing to wait for, so the cue comes after one tick.
    if (c) c->alarm[9] = voice ? short_7_contr::kVoiceWait : 1;
  } else if (a == "dog_barking") {
    if (c) {
      c->alarm[10] = short_7_contr::kBarkRearm;
      c->set_pieces_touch(true);
    }
    short_set_anim(*this, "idle_1");
    // The controller stopped the loop when the bark began.
    start_loop();
  } else if (a == "action2") {
    short_set_anim(*this, "idle_1");
    start_loop();
    if (c) c->user_event(2);
  }
}

void short_7_dog::on_draw() {
  StageClip clip(1);
  draw_self();
}
