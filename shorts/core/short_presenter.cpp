#include "shorts/core/short_presenter.h"

#include "platform/runtime/engine.h"
#include "shell/sound/snd_lfplay.h"
#include "shorts/core/short_contr.h"

namespace {

short_hand_help* the_hand() { return plat::eng().first<short_hand_help>(); }

// Plays the cue's voice with the hand's custom event 1 as its completion; an empty key
// has ended at once.
void start_voice(short_hand_help& h, const std::string& voice, bool callback) {
  h.help_snd = voice;
  if (voice.empty()) {
    if (callback) h.user_event(1);
    return;
  }
  if (callback) {
    snd_lfplay(voice, EventCallback::of(h), 1);
  } else {
    snd_lfplay(voice);
  }
}

}  // namespace

void short_hand_help::on_create() { image_alpha = 0; }

void short_hand_help::on_user_event(int n) {
  if (n != 1 || state != 0) return;
  if (auto* c = plat::eng().find_as<short_contr>(creator)) c->alarm[8] = 1;
}

void shorts_bear::on_create() {
  image_alpha = 0;
  state = -1;
}

void call_short_help_hand(const std::string& voice, plat::InstId creator) {
  short_hand_help* h = the_hand();
  if (!h) return;
  h->state = 0;
  h->creator = creator;
  h->talk_end_bear = false;
  start_voice(*h, voice, true);
}

void call_short_help_hand(const std::string& voice, double x, double y) {
  short_hand_help* h = the_hand();
  if (!h) return;
  h->state = 1;
  h->x = x;
  h->y = y;
  start_voice(*h, voice, false);
}

void call_short_help_hand(const std::string& voice, double x, double y, double x_dest, double y_dest) {
  (void)x_dest;
  (void)y_dest;
  short_hand_help* h = the_hand();
  if (!h) return;
  h->state = 2;
  h->x = x;
  h->y = y;
  start_voice(*h, voice, false);
}

void hide_short_help_hand() {
  short_hand_help* h = the_hand();
  if (!h) return;
  if (auto* c = plat::eng().find_as<short_contr>(h->creator)) {
    c->first_press = true;
    c->alarm[10] = -1;
  }
}
