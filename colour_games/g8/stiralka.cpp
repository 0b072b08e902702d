/*
 * Runs the machine as a chain of animations that also governs when garments can be picked up. The
 * bear starts "idle1"; from there the animation ends lead to "idle4", where `bol` turns true and
 * the machine waits. Each take() moves the chain on by one, to "idle5" and then "idle6", whose end
 * starts the wash in "idle7". The end of the wash freezes the last frame and brings up the game
 * over.
 */
#include "colour_games/g8/stiralka.h"

#include <algorithm>
#include <string>

#include "colour_games/g8/bear_g8.h"
#include "colour_games/g8/control_g8.h"
#include "colour_games/g8/g8_globals.h"
#include "colour_games/g8/item_g8.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "services/analytics/analytics.h"
#include "services/analytics/send_event.h"
#include "shell/game_over/create_game_over.h"
#include "shell/globals.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/sound/snd.h"
#include "shell/utilities/utilities.h"

namespace {

constexpr double kFadeIn = 0.1;
constexpr int kWhite = 0xFFFFFF;
constexpr double kReports = 3;  // tasks of a visit that report their matches

int target_colour() {
  const control_g8* c = plat::eng().first<control_g8>();
  return c ? c->target : kWhite;
}

const char* const kDrum[] = {"clothes_1_2", "clothes_2_2", "clothes_3_2"};
const char* const kDrumShading[] = {"clothes_1_2_teni", "clothes_2__2_teni", "clothes_3_2_teni"};

}  // namespace

void stiralka::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_stiralka");
  skeleton_hook::set_skin(*this, "default");
  skeleton_hook::set_animation(*this, "idle0");
  make_drum_invisible();
  bol = false;
}

void stiralka::on_step() { image_alpha = std::min(1.0, image_alpha + kFadeIn); }

// Called after each change of the machine's animation, the bear's one included, so the drum
// clothes stay hidden until timer 0 shows them during the wash.
void stiralka::make_drum_invisible() {
  plat::SkeletonState* s = plat::skeletons().state(*this);
  if (!s) return;
  for (const char* slot : kDrum) s->set_slot_colour(slot, kWhite, 0);
  for (const char* slot : kDrumShading) s->set_slot_colour(slot, kWhite, 0);
}

// Slots are numbered from 1: n = 1 colours "clothes_1", and n = 3 colours "clothes_1" to
// "clothes_3".
void stiralka::colour_pile(int n) {
  plat::SkeletonState* s = plat::skeletons().state(*this);
  if (!s) return;
  const int t = target_colour();
  for (int i = 1; i <= n; ++i) s->set_slot_colour("clothes_" + std::to_string(i), t, 1);
}

void stiralka::on_timer(int n) {
  if (n != 0) return;
  plat::SkeletonState* s = plat::skeletons().state(*this);
  if (!s) return;
  const int t = target_colour();
  for (const char* slot : kDrum) s->set_slot_colour(slot, t, 1);
  for (const char* slot : kDrumShading) s->set_slot_colour(slot, kWhite, 1);
}

void stiralka::on_animation_end() {
  plat::Engine& e = plat::eng();
  const std::string anim = get_anim(*this);
  if (anim == "idle1") {
    set_anim(*this, "idle2");
    make_drum_invisible();
    hint_globals().help = false;
    // The hint's countdown starts over at 600 frames here, just before the machine gets ready.
    if (controller_hand_help* h = e.first<controller_hand_help>()) h->alarm[0] = kHintDelay;
  } else if (anim == "idle2") {
    set_anim(*this, "idle3");
    make_drum_invisible();
    colour_pile(1);
  } else if (anim == "idle3") {
    set_anim(*this, "idle4");
    make_drum_invisible();
    colour_pile(1);
    // From here garments can be pressed. "idle5" has no branch in this chain, so after one match
    // the machine stays there until the second.
    bol = true;
  } else if (anim == "idle6") {
    set_anim(*this, "idle7");
    make_drum_invisible();
    alarm[0] = kDrumShown;
    colour_pile(3);
    bol = false;
    if (bear_g8* bear = e.first<bear_g8>()) {
      snd("bear_idle4_0");
      set_anim(*bear, "idle4");
      if (!shell_globals().game_over_show) bear->alarm[0] = 90;
    }
    hint_globals().help = false;
    // An alarm of -1 is off, so no hint hand comes up during the wash.
    if (controller_hand_help* h = e.first<controller_hand_help>()) h->alarm[0] = -1;
  } else if (anim == "idle7" && !finished_) {
    // Set once and never cleared, so a further end of "idle7" cannot bring up a second game over.
    finished_ = true;
    if (plat::SkeletonState* s = plat::skeletons().state(*this)) {
      // Frames count from 0, so the last one is the count less one.
      plat::skeletons().stop_on_frame(*this, s->frame_count("idle7") - 1);
    }
    image_speed = 0;
    create_game_over(false);
  }
}

void stiralka::take(item_g8& item) {
  plat::Engine& e = plat::eng();
  G8Globals& g = g8_globals();
  // Read before the flag is cleared on all garments, this one included. That clearing is how the
  // other right garment later knows it is the second.
  const bool first = item.switcher;
  // The count rises only with a task's second garment, so both matches report the same task: a
  // count of 0 gives "task_1", and 2 gives "task_3". At 3 the reports stop, while the counting
  // goes on below.
  if (g.countMetrica < kReports) {
    const std::string task = "task_" + plat::num_text(g.countMetrica + 1);
    if (first) {
      send_event("mini_games", "laundry", task, "match_1");
      e.with<item_g8>([](item_g8& i) { i.switcher = false; });
    } else {
      send_event("mini_games", "laundry", task, "match_2");
      e.with<item_g8>([](item_g8& i) { i.blocked_success = true; });
      e.user_event_all<analytics>(1);
      g.countMetrica += 1;
    }
  } else if (first) {
    e.with<item_g8>([](item_g8& i) { i.switcher = false; });
  } else {
    g.countMetrica += 1;
  }

  const std::string anim = get_anim(*this);
  // The digit after "idle" is the state: "idle4" gives k = 4 and leads to "idle5", "idle5" leads
  // to "idle6". Reaching 6 blocks all the garments left.
  const int k = static_cast<int>(f_real(plat::Value(anim.size() > 4 ? anim.substr(4, 1) : std::string())));
  set_anim(*this, "idle" + std::to_string(k + 1));
  if (k + 1 == 6) e.with<item_g8>([](item_g8& i) { i.blocked = true; });
  colour_pile(3);
  make_drum_invisible();

  if (bear_g8* bear = e.first<bear_g8>()) bear->cheer();
  // Destroyed last, since `item` is still read above.
  e.destroy(&item);
}
