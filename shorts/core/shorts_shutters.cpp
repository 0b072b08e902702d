/*
 * Takes the shutters through opening and closing, and leads out of the room once they are shut.
 * Creation arms timer 0, the timer starts the opening, and `on_animation_end` drives what follows:
 * when open, the controller is told and the touch pool goes on. After "action_close" one pass of
 * "idle_close" is played before `closing` runs, where `act` decides between the same room and the
 * next short.
 */
#include "shorts/core/shorts_shutters.h"

#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "services/ads/show_inter_transition.h"
#include "services/ads/win_end.h"
#include "shell/boot/room_goto_f.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"
#include "shell/touch/mtPool.h"
#include "shell/view/load_sprite.h"
#include "shorts/core/choose_color_game.h"
#include "shorts/core/prepare_shorts.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_contr.h"
#include "shorts/core/short_reports.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_store.h"

namespace {

constexpr int kAdAfterClosings = 4;  // the closing after this many asks for an interstitial

void set_pool(bool on) {
  if (mtPool* p = plat::eng().first<mtPool>()) p->enable = on;
}

}  // namespace

void shorts_shutters::on_create() {
  sprite_index = load_sprite("spr_shutters_" + plat::eng().room_name(), kFile);
  drawable_ = true;
  for (const char* a : {"idle_close", "action_open", "idle_open", "action_close"}) {
    drawable_ = drawable_ && short_has_anim(*this, a);
  }
  short_set_anim(*this, "idle_close");
  image_xscale = image_yscale = shorts_globals().g_scale;
  act = "game_end";
  finish = false;
  set_pool(false);
  alarm[0] = kOpenDelay;
}

void shorts_shutters::on_timer(int n) {
  if (n != 0) return;
  short_set_anim(*this, "action_open");
  snd("snd_window_open_1");
}

void shorts_shutters::on_animation_end() {
  const std::string anim = short_get_anim(*this);
  if (anim == "action_open") {
    short_set_anim(*this, "idle_open");
    if (auto* c = plat::eng().find_as<short_contr>(g_par_id)) c->on_shutters_open();
    set_pool(true);
  } else if (anim == "action_close") {
    finish = true;
    // `finish` tells this "idle_close" from the one at creation, which can also end while timer 0
    // is still running and must not lead out of the room. `closed_` lets the closing run only
    // once.
    short_set_anim(*this, "idle_close");
  } else if (anim == "idle_close" && finish && !closed_) {
    closed_ = true;
    if (plat::SkeletonState* s = plat::skeletons().state(*this)) {
      plat::skeletons().stop_on_frame(*this, s->frame());
    } else {
      image_speed = 0;
    }
    closing();
  }
}

void shorts_shutters::closing() {
  plat::Engine& e = plat::eng();
  // The back key can still leave after next or restart; its action has saved and
  // reported the short, and the transition leads to the menu.
  if (e.exists<win_end>()) return;
  if (act == "game_restart") {
    room_goto_f(e.room_name());
    return;
  }
  // The queue is refilled first so that the pick has scenes to take from. Saving before the pick
  // leaves the picked scene in the file's queue, which is why restart has to erase it after its
  // reload.
  if (games_list_shuff().empty()) shorts_refill();
  shorts_store_save();
  // Copied before the pick, because the report at the end is about the short just finished.
  const std::string colour_name = shorts_globals().short_color_name;
  next_short = choose_color_game();
  const std::string next_room = short_room_name(next_short);
  ShellGlobals& s = shell_globals();
  s.inter_game_ctn += 1;
  bool by_ad = false;
  // Closings 1 to 4 go straight to the room and the fifth asks for the interstitial. If that is
  // refused, the count stays above 4 and the next closing asks again; if it is granted, the count
  // restarts and the transition has been given the room to go to.
  if (s.inter_game_ctn > kAdAfterClosings && show_inter_transition(1, next_room)) {
    s.inter_game_ctn = 0;
    by_ad = true;
  }
  if (!by_ad) room_goto_f(next_room);
  if (const auto* c = e.find_as<short_contr>(g_par_id)) short_game_end(c->name, colour_name, c->f_koef, c->koef);
}

void shorts_shutters::on_draw() {
  if (drawable_) draw_self();
}
