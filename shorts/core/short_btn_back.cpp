/*
 * Leaves a short for the exit transition, whether by the button's event 15 or by the device back
 * key, both through one routine. That routine saves and reports a finished short first, then stops
 * the audio and creates the transition, whose existence blocks a second run. The room end gives
 * touch back to the buttons and the pool.
 */
#include "shorts/core/short_btn_back.h"

#include "platform/runtime/engine.h"
#include "services/analytics/analytics.h"
#include "services/analytics/send_event.h"
#include "services/ads/win_end.h"
#include "shell/sound/snd.h"
#include "shell/touch/mtPool.h"
#include "shorts/core/short_contr.h"
#include "shorts/core/short_reports.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_store.h"

void short_back_action(plat::InstId contr) {
  plat::Engine& e = plat::eng();
  if (e.exists<win_end>()) return;
  // An id that finds no controller, as in the debug room, skips the save and the report but still
  // leaves.
  if (const auto* c = e.find_as<short_contr>(contr); c && c->finish_g) {
    shorts_store_save();
    short_game_end(c->name, shorts_globals().short_color_name, c->f_koef, c->koef);
  }
  game_audio().stop_all();
  const plat::RoomDef* room = e.room();
  // The transition is centred in the room, or stands at (0, 0) when there is none.
  e.create<win_end>(room ? room->width / 2.0 : 0, room ? room->height / 2.0 : 0, 0);
  const analytics* a = e.first<analytics>();
  if (a && a->shorts_first_play == 1) {
    // The same count goes out twice, under two different labels.
    const double n = shorts_globals().first_game_counter;
    send_event("ab_tests", "shorts", "first_game_counter", n);
    send_event("ab_tests", kShortsBarGroup, "first_game_counter", n);
  }
}

void short_back_release() {
  plat::Engine& e = plat::eng();
  e.with<btn>([](btn& b) { b.mt_enable = true; });
  if (mtPool* p = e.first<mtPool>()) p->enable = true;
}

void short_btn_back::on_create() {
  btn::on_create();
  sprite_index = plat::eng().gfx().find_image(kImage);
  btn_align_type = 0;
}

void short_btn_back::on_user_event(int n) {
  if (n == 15) short_back_action(contr_id);
}

void short_btn_back::on_key_press(int key) {
  // With `track_back_key` off the key does nothing here, while the button itself still works.
  if (key == plat::kKeyBack && track_back_key) short_back_action(contr_id);
}

void short_btn_back::on_room_end() { short_back_release(); }
