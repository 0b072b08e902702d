/*
 * Turns a press of either arrow into one signed step of the colour, saved before the room is
 * restarted through the game-over cycle. Both buttons share one image and one stepping function.
 */
#include "colour_games/g1/btn_nxt.h"

#include "colour_games/g1/g1_game.h"
#include "platform/runtime/engine.h"
#include "shell/game_over/create_game_over.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"

namespace {
constexpr const char* kArrow = "spr_g1_arrow";  // pointing left
}

void g1_step_colour(int step) {
  G1Globals& g = g1_globals();
  // Nothing limits the value here: previous at 0 stores -1.
  g.g1 += step;
  save_data_g1();
  plat::Audio& a = game_audio();
  if (a.is_playing(g.soundPrev)) a.stop(g.soundPrev);
  ShellGlobals& s = shell_globals();
  // Stepping back leaves `sn5` playing.
  if (step > 0 && a.is_playing(s.sn5)) a.stop(s.sn5);
  game_over_restart(plat::eng().room_name());
}

void btn_nxt::on_create() {
  sprite_index = plat::eng().gfx().find_image(kArrow);
  image_speed = 0;
  image_xscale = -1;  // the arrow turned to the right
  button_parent::on_create();
}

void btn_nxt::on_user_event(int n) {
  if (n == 15) g1_step_colour(1);
}

void btn_prev::on_create() {
  sprite_index = plat::eng().gfx().find_image(kArrow);
  image_speed = 0;
  button_parent::on_create();
}

void btn_prev::on_user_event(int n) {
  if (n == 15) g1_step_colour(-1);
}
