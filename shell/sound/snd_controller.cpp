/*
 * Feeds queued voice clips to `snd` one at a time, timer 0 marking when the next may start. A room
 * end reopens the queue, empties it and stops the last voice.
 */
#include "shell/sound/snd_controller.h"

#include "platform/runtime/engine.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"

namespace {

// The cannon's explanation is followed at once by its hint hand.
constexpr const char* kCannonInfo = "en_colors_bird_attack_canon_info";

}  // namespace

void snd_controller::on_create() { persistent = true; }

void snd_controller::on_timer(int n) {
  if (n != 0) return;
  // Must come before `snd` below: with neither queue nor interrupt requested, the router drops a
  // clip while this is false.
  allow_sound = true;
  if (sound_queue.empty()) return;
  const int clip = sound_queue.front();
  sound_queue.pop_front();
  plat::Audio& a = game_audio();
  const bool cannon_info = a.name(clip) == kCannonInfo;
  ShellGlobals& g = shell_globals();
  g.last_sound = snd(clip);
  // If the clip did not play, the hold is a single frame, so the next queued clip is tried almost
  // at once.
  alarm[0] = hold_frames(g.last_sound);
  allow_sound = false;
  if (cannon_info) hook_hint_now();
}

void snd_controller::on_room_end() {
  allow_sound = true;
  sound_queue.clear();
  game_audio().stop(shell_globals().last_sound);
}

void hook_hint_now() {
  if (controller_hand_help* h = plat::eng().first<controller_hand_help>()) h->alarm[0] = 1;
}
