/*
 * Raises the end bar once the short is finished and turns a press on one of its buttons into a
 * closing of the shutters. `on_step` moves the bar, has the controller place the buttons against
 * it and sets `finish_move`, which unlocks presses through `short_bar_risen`. A button's user
 * event 15 then runs the action given at its construction. The action marks next or replay in the
 * globals and starts the shutters' closing animation; the room change itself is left to the
 * shutters.
 */
#include "shorts/core/shorts_panel_btns.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/engine.h"
#include "services/ads/win_end.h"
#include "services/analytics/send_event.h"
#include "shell/sound/snd.h"
#include "shell/touch/mtPool.h"
#include "shorts/core/prepare_shorts.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_contr.h"
#include "shorts/core/short_reports.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_shutters.h"
#include "shorts/core/shorts_store.h"
#include "shorts/core/stage_clip.h"

namespace {

constexpr double kRisenWithin = 5;  // units from the top that count as risen

// A null `act` keeps the value the shutters already have, "game_end" from their creation, which is
// how next uses it. The sound plays even when there are no shutters.
void close_shutters(const char* act) {
  if (shorts_shutters* sh = plat::eng().first<shorts_shutters>()) {
    if (act) sh->act = act;
    short_set_anim(*sh, "action_close");
  }
  snd("snd_window_close_open_1");
}

void pool_off() {
  if (mtPool* p = plat::eng().first<mtPool>()) p->enable = false;
}

// The stage-scaled image, clipped to the stage.
void draw_clipped(plat::Instance& self) {
  StageClip clip;
  if (self.sprite_index >= 0) self.draw_self();
}

}  // namespace

// With no bar in the room the lambda does not run and the result stays true, so presses pass.
bool short_bar_risen() {
  bool risen = true;
  plat::eng().with<shorts_panel_btns>([&](shorts_panel_btns& b) { risen = risen && b.finish_move; });
  return risen;
}

void short_next_action() {
  shorts_globals().is_game_restart = false;
  close_shutters(nullptr);
  send_event("ab_tests", kShortsBarGroup, "ab_test_tap_next_button");
}

void short_restart_action() {
  shorts_globals().is_game_restart = true;
  // Must come before the queue is taken below: a reload replaces the whole map, and a reference
  // into the old one would dangle.
  shorts_store_reload();
  // The saved queue still holds the scene played now, since its pick was never saved.
  // The room says which scene that is: a short opened from the debug room leaves
  // `short_game_num` naming another one.
  const int scene = short_room_scene(plat::eng().room_name());
  plat::Json& queue = games_list_shuff();
  // Scene 7 is not part of the rotation, so it has no place in the queue to give up.
  if (scene >= 0 && scene != 7) {
    const auto at = std::find(queue.begin(), queue.end(), plat::Json(scene));
    if (at != queue.end()) queue.erase(at);
  }
  close_shutters("game_restart");
  send_event("ab_tests", kShortsBarGroup, "ab_test_tap_retry_button");
}

void shorts_panel_btns::on_create() {
  sprite_index = plat::eng().gfx().find_image(kImage);
  image_xscale = image_yscale = shorts_globals().g_scale;
  game_finish = false;
  finish_move = false;
}

void shorts_panel_btns::on_step() {
  if (!game_finish) return;
  plat::Engine& e = plat::eng();
  const double s = shorts_globals().g_scale;
  const double height = sprite_index >= 0 ? e.gfx().image_height(sprite_index) : 0;
  const double top = ystart - height * s;
  // Smaller y is higher. With `ystart` 680, a 104 unit image and scale 1, `top` is 576: after ten
  // steps y is 580, 4 from the top, which counts as risen, and the next step is clamped to 576.
  // Without an image `top` equals `ystart` and the bar counts as risen at once.
  y = std::clamp(y - kSpeed, top, ystart);
  if (auto* c = e.first<short_contr>()) c->place_bar_buttons(y + kButtonsDown * s);
  if (!finish_move && std::abs(y - top) < kRisenWithin) {
    finish_move = true;
    send_event("ab_tests", kShortsBarGroup, "ab_test_bar_open");
  }
}

void shorts_panel_btns::on_draw() { draw_clipped(*this); }

void shorts_bar_game_btn::on_create() {
  btn::on_create();
  sprite_index = plat::eng().gfx().find_image(image_);
  image_xscale = image_yscale = shorts_globals().g_scale;
  image_alpha = 0;
  mt_enable = false;
  btn_align_type = 1;
}

void shorts_bar_game_btn::on_touch_press() {
  if (!short_bar_risen()) return;
  btn::on_touch_press();
}

void shorts_bar_game_btn::on_user_event(int n) {
  // Nothing happens once a `win_end` exists. Otherwise the pool goes off before the action; the
  // shutters turn it on again when they have opened.
  if (n != 15 || plat::eng().exists<win_end>()) return;
  pool_off();
  action_();
}

void shorts_bar_game_btn::on_draw() { draw_clipped(*this); }

shorts_next_game_btn::shorts_next_game_btn() : shorts_bar_game_btn(kImage, short_next_action) {}

shorts_restart_game_btn::shorts_restart_game_btn() : shorts_bar_game_btn(kImage, short_restart_action) {}
