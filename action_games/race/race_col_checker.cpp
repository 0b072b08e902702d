/*
 * Runs a lamp that waits for the bear's colour and position to match, then wakes its obstacle once
 * and pulses from then on. The controller sets color before creation and creator when it lays the
 * obstacle; on_destroy and the destructor share one clean-up.
 */
#include "action_games/race/race_col_checker.h"

#include <string>

#include "action_games/race/race_bear.h"
#include "action_games/race/race_control.h"
#include "action_games/race/race_obstacles.h"
#include "platform/runtime/engine.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"

race_col_checker::~race_col_checker() { release(); }

void race_col_checker::on_create() {
  const std::string c = std::to_string(color);
  sprite_index = load_sprite("spr_race_light_" + c, "race_game/indicator/spr_indicator_" + c + ".png", 1, 1, true);
  spr_glow = load_sprite("spr_race_glow_" + c, "race_game/indicator/spr_glow_" + c + ".png", 1, 1, true);
}

void race_col_checker::on_step() {
  if (lit) return;
  plat::Engine& e = plat::eng();
  const race_bear* bear = e.first<race_bear>();
  if (!bear || bear->color != color || !(bear->x > x - kBefore && bear->x < x + kPast)) return;
  lit = true;
  snd_id = snd("snd_flashlight_turns_on", true);
  // If the obstacle is already gone, the lamp still counts as passed.
  if (plat::Instance* o = e.find(creator)) {
    race_set_active(*o, true);
    o->alarm[0] = 1;
  }
  if (race_control* c = e.first<race_control>()) c->prev_passed = true;
}

void race_col_checker::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  if (g.image_exists(sprite_index)) g.draw_image(sprite_index, 0, x, y);
  if (!lit) return;
  if (g.image_exists(spr_glow)) g.draw_image(spr_glow, 0, x, y - 15, 1.2, 1.2, 0, plat::kWhite, glow_c);
  // The glow climbs from 0 by 0.15 a draw; the seventh reaches 1.05, past 1, and turns the step
  // around.
  glow_c += glow_spd;
  if (glow_c > 1 || glow_c < 0) glow_spd = -glow_spd;
}

void race_col_checker::on_destroy() { release(); }

// Resets the handles to -1, so the destructor's call after on_destroy frees nothing twice.
void race_col_checker::release() {
  if (!plat::has_engine()) return;
  if (snd_id >= 0) game_audio().stop(snd_id);
  snd_id = -1;
  plat::Graphics& g = plat::eng().gfx();
  if (sprite_index >= 0) g.delete_image(sprite_index);
  if (spr_glow >= 0) g.delete_image(spr_glow);
  sprite_index = spr_glow = -1;
}
