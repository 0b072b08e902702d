/*
 * Turns the needle's x into what the radio plays. on_step looks up the colorwave under it and
 * writes that station's stream and two volume shares into the radio, whose own on_step starts the
 * voice and sets the gains. Standing in the centre of the asked colour arms the radio's timer 0,
 * which ends in success, and leaving it disarms that timer.
 */
#include "action_games/radio/indicator.h"

#include <algorithm>

#include "action_games/radio/colorwave.h"
#include "action_games/radio/note_emitter.h"
#include "action_games/radio/radio.h"
#include "action_games/radio/radio_pieces.h"
#include "platform/runtime/engine.h"
#include "services/analytics/send_event.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"

void indicator::on_create() {
  plat::Engine& e = plat::eng();
  const radio* r = e.first<radio>();
  if (r) sprite_index = r->spr_indicator;
  image_speed = 0;
  const double half = sprite_index != -1 ? e.gfx().image_width(sprite_index) / 2.0 : 0;
  if (const wave_panel* p = e.first<wave_panel>()) {
    const double right = p->x + (p->sprite_index != -1 ? e.gfx().image_width(p->sprite_index) : 0);
    // Half the needle's width keeps its whole image inside the window: a panel at 120, 800 wide,
    // and a needle 20 wide give 137 to 903.
    xmin = p->x + wave_panel::kInsetX + half;
    xmax = right - wave_panel::kInsetX - half;
  }
  alarm[0] = kWaveTimer;
}

void indicator::on_timer(int n) {
  if (n != 0) return;
  current_wave_time += 3;
  alarm[0] = kWaveTimer;
}

void indicator::on_step() {
  plat::Engine& e = plat::eng();
  radio* r = e.first<radio>();
  if (!r) return;
  colorwave* under = nullptr;
  e.with<colorwave>([&](colorwave& s) {
    if (!under && x >= s.x && x <= s.x + s.width) under = &s;
  });
  if (under && under->id() != target) {
    // With the old stream stopped, radio::on_step finds its voice no longer playing and starts the
    // new station's.
    if (r->sound != -1) game_audio().stop(r->sound);
    if (start_game_lock) {
      start_game_lock = false;
    } else {
      send_event(services_globals().radio_prefix, "color_" + std::to_string(r->color_num), under->sound_name,
                 current_wave_time);
      current_wave_time = 0;
      alarm[0] = kWaveTimer;
    }
    target = under->id();
  }
  colorwave* t = e.find_as<colorwave>(target);
  if (!t) return;
  const double u = x - t->x, s = t->side_zone_width, w = t->width;
  bool tuned = false;
  if (u >= 0 && u <= s) {
    // With s = 40, u = 20 gives music 20/52 + 0.3 = 0.68 and noise 0.5.
    r->sound_percent = std::clamp(u / (1.3 * s) + 0.3, 0.3, 1.0);
    r->white_noise_percent = 1 - u / s;
  } else if (u > s && u <= w - s) {
    r->sound_percent = 1;
    r->white_noise_percent = 0;
    tuned = t->color == get_radio_color(r->required_color);
  } else {
    const double k = u - (w - s);
    r->sound_percent = std::clamp(1 - k / (1.3 * s), 0.3, 1.0);
    r->white_noise_percent = k / s;
  }
  r->sound = t->sound;
  note_emitter* notes = e.first<note_emitter>();
  if (tuned) {
    // bol lets the countdown start once; arming it every frame would keep it from running out.
    if (!r->bol) {
      r->bol = true;
      if (notes) notes->start(t->color);
      r->alarm[0] = radio::kSuccessDelay;
    }
  } else {
    r->bol = false;
    r->alarm[0] = -1;
    if (notes) notes->stop();
  }
}
