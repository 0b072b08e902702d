/*
 * Puts the task's question in sound and picture as soon as it is created. It reads the level at
 * that moment, so the level must be loaded first. Taps get through only between the opening of the
 * cards and the right answer.
 */
#include "colour_games/g2/g2_col_example.h"

#include "colour_games/g2/g2_game.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics.h"
#include "shell/sound/play_list.h"
#include "shell/sound/snd.h"

void g2_col_example::on_create() {
  plat::Engine& e = plat::eng();
  const int level = static_cast<int>(g2_globals().g2_current_level);
  snd(question_clip_g2(level));
  e.user_event_all<analytics>(0);
  sprite_index = e.gfx().find_image(kImage);
  image_speed = 0;
  // The frame is also a colour table row, so event 15 can pass it on as the colour to name.
  image_index = sample_frame_g2(level);
  button_parent::on_create();
}

void g2_col_example::on_touch_press() {
  const G2Globals& g = g2_globals();
  if (g.block_after_restart_g2 || g.current_answer) return;
  button_parent::on_touch_press();
}

void g2_col_example::on_user_event(int n) {
  if (n == 15) play_color_name(static_cast<int>(image_index));
}
