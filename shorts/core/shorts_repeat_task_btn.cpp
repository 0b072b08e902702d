/*
 * Slides the repeat-task button down once `intro_fin` is set, and answers a press by bringing the
 * controller's hint forward. `par_id` ties it to the controller: `short_repeat_refused` checks the
 * press against it, and user event 15 passes it on to `short_repeat_action`.
 */
#include "shorts/core/shorts_repeat_task_btn.h"

#include <algorithm>

#include "platform/runtime/engine.h"
#include "services/analytics/send_event.h"
#include "shell/sound/fsnd.h"
#include "shorts/core/short_contr.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/short_reports.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/stage_clip.h"

bool short_repeat_refused(plat::InstId contr) {
  plat::Engine& e = plat::eng();
  const auto* c = e.find_as<short_contr>(contr);
  return (c && c->finish_g) || e.exists<fsnd>();
}

void short_repeat_action(plat::InstId contr, bool bear_away) {
  plat::Engine& e = plat::eng();
  // A timer at 0 or below is not armed and stays so: a press shortens a wait, say from 120 frames
  // to 1, but does not start one.
  if (auto* c = e.find_as<short_contr>(contr); c && c->alarm[10] > 0) {
    const short_hand_help* hand = e.first<short_hand_help>();
    const shorts_bear* bear = e.first<shorts_bear>();
    // A hand or bear that does not exist counts as hidden.
    const bool hand_hidden = !hand || hand->image_alpha == 0;
    const bool bear_hidden = !bear_away || !bear || bear->state == -1;
    if (hand_hidden && bear_hidden) c->alarm[10] = 1;
  }
  send_event("ab_tests", "shorts", "repeat_button");
  send_event("ab_tests", kShortsBarGroup, "repeat_button");
}

void shorts_repeat_task_btn::on_create() {
  btn::on_create();
  sprite_index = plat::eng().gfx().find_image(kImage);
  image_xscale = image_yscale = kScale * shorts_globals().g_scale;
  intro_fin = false;
  image_alpha = 0;
  mt_enable = false;
  btn_align_type = 1;
}

void shorts_repeat_task_btn::on_step() {
  btn::on_step();
  if (!intro_fin) return;
  const ShortsGlobals& g = shorts_globals();
  const double place = g.g_y - kAbove * g.g_scale;
  // `min` stops the last step at the place: from 97 with the place at 100, y becomes 100 and not
  // 102.
  if (y < place) y = std::min(place, y + kSpeed);
}

void shorts_repeat_task_btn::on_touch_press() {
  if (short_repeat_refused(par_id)) return;
  btn::on_touch_press();
}

void shorts_repeat_task_btn::on_user_event(int n) {
  if (n == 15) short_repeat_action(par_id, true);
}

void shorts_repeat_task_btn::on_draw() {
  StageClip clip;
  btn::on_draw();
}
