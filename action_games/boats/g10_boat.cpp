/*
 * Carries one boat from its creation to the game-over screen. sail() puts it on the controller's
 * path, on_step() turns it along the route, and on_path_end() starts the passenger's cheer, the
 * trail's fade and two timers. The first timer says the colour, the second fades boat and
 * passenger together, and the faded boat opens game over. The passenger does not move by itself:
 * on_end_step() carries it.
 */
#include "action_games/boats/g10_boat.h"

#include "action_games/boats/g10_char.h"
#include "action_games/boats/g10_control.h"
#include "action_games/boats/g10_pieces.h"
#include "action_games/shared_palette.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "services/analytics/send_event.h"
#include "shell/colours/cols.h"
#include "shell/game_over/create_game_over.h"
#include "shell/sound/snd.h"

void g10_boat::on_create() {
  plat::Engine& e = plat::eng();
  sprite_index = e.gfx().find_image("spr_g10_boat");
  image_speed = 0;
  e.create<g10_cboat>(x, y, g10_cboat::kDepth, [&](g10_cboat& p) { p.color = color; });
  snd("g10_ship_appears");
  send_event(boat_folder(), std::to_string(color), "boat_appeared");
}

// Both the end of the passenger's "success-1" and g10_control::accept() can call this, so a boat
// under way or already arrived ignores the call.
void g10_boat::sail(int path) {
  if (arrived || plat::path_following(*this)) return;
  plat::path_start(*this, path, kSpeed);
  if (g10_char* c = plat::eng().first<g10_char>()) c->play("idle-1");
}

void g10_boat::on_step() {
  plat::Engine& e = plat::eng();
  if (plat::path_following(*this)) {
    image_angle = plat::path_direction(*this) - 90;
    // Re-armed on each step under way, so no hint appears during the trip.
    if (g10_control* c = e.first<g10_control>()) c->alarm[3] = g10_control::kHintDelay;
    const int moves = sound_named("g10_ship_moves");
    if (moves != -1 && !game_audio().is_playing(moves)) moves_ = snd(moves);
  } else {
    image_angle = 0;
  }
  if (fade) {
    image_alpha -= kFade;
    // Repeated subtraction can leave a tiny remainder instead of 0, hence the tolerance;
    // bol_game_over lets the screen open once.
    if (image_alpha <= 1e-9 && bol_game_over) {
      bol_game_over = false;
      create_game_over();
    }
  }
}

void g10_boat::on_end_step() {
  if (g10_char* c = plat::eng().first<g10_char>()) {
    c->x = x;
    c->y = y + dtc;
  }
}

void g10_boat::on_path_end() {
  plat::Engine& e = plat::eng();
  arrived = true;
  image_angle = 0;
  if (g10_char* c = e.first<g10_char>()) {
    // Set before "success-1" plays again, so that its end does not ask the boat to sail.
    c->compl_ = true;
    c->play("success-1");
    // "spr_g10_3" loses its "spr" and becomes "snd_g10_3".
    c->sound = snd("snd" + c->start_name.substr(3));
  }
  plat::Graphics& g = e.gfx();
  if (g10_control* c = e.first<g10_control>()) {
    if (c->trail_copy != -1) g.delete_image(c->trail_copy);
    c->trail_copy = -1;
    c->fade = true;
  }
  send_event("boats_minigame", "right_action_move_end");
  alarm[0] = 1;
  alarm[1] = 2 * 60;
}

void g10_boat::on_timer(int n) {
  plat::Engine& e = plat::eng();
  if (n == 0) {
    const g10_control* c = e.first<g10_control>();
    if (c && c->greetings_sound != -1 && game_audio().is_playing(c->greetings_sound)) {
      alarm[0] = 60;
      return;
    }
    if (const auto row = cols.short_row(color)) color_sound = snd(std::string(row->clip));
  } else if (n == 1) {
    fade = true;
    if (g10_char* c = e.first<g10_char>()) c->fade = true;
  }
}

void g10_boat::on_draw() { draw_two_frames(*this, getColor(color), image_alpha); }

void g10_boat::on_room_end() {
  if (moves_ != -1) game_audio().stop(moves_);
  if (color_sound != -1) game_audio().stop(color_sound);
  moves_ = color_sound = -1;
}
