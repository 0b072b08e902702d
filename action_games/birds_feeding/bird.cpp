/*
 * Runs a bird that swells as it is fed and, once full, sets off the snap of its wire. User event 0
 * counts a seed and picks the animation and sounds; on_step eases the size towards that count, and
 * the timers handle the belch and the spoken colour name. Stream names, delays and the snap itself
 * come from the controller, which is looked up on each use and may be absent.
 */
#include "action_games/birds_feeding/bird.h"

#include <algorithm>

#include "action_games/birds_feeding/birds_controller.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "platform/skeleton/skeleton_state.h"
#include "shell/colours/cols.h"
#include "shell/sound/snd.h"

namespace {

constexpr double kEatMix = 30;  // frames: "eat" into "eat"

birds_controller* controller() { return plat::eng().first<birds_controller>(); }

int stream(const char* name) {
  const birds_controller* c = controller();
  return c ? c->stream(name) : -1;
}

// The skeleton's "bird" gives the snap through its event "down".
bool snaps_by_event(const bird& b) {
  plat::SkeletonLibrary& lib = plat::skeletons();
  if (!lib.is_skeleton(b.sprite_index)) return false;
  const auto data = lib.data(b.sprite_index);
  const plat::AnimationData* a = data ? data->find_animation("bird") : nullptr;
  if (!a) return false;
  return std::any_of(a->events.begin(), a->events.end(), [](const plat::EventKey& k) { return k.name == "down"; });
}

}  // namespace

void bird::on_create() {
  if (const birds_controller* c = controller()) sprite_index = c->spr_bird;
  // The same size on_step gives at a fullness of 0.
  image_xscale = image_yscale = 0.6;
}

// Without a skeleton the name is empty, so on_animation_end matches nothing.
std::string bird::animation() const { return skeleton ? skeleton->animation() : std::string(); }

void bird::play(const std::string& name) {
  plat::SkeletonState* s = plat::skeletons().state(*this);
  if (!s) return;
  // Only a repeated "eat" is blended; other changes cut over at once.
  s->set_mix(name == "eat" && s->animation() == "eat" ? kEatMix : 0);
  s->set_animation(name);
  image_speed = 1;
}

void bird::tint(int colour) {
  plat::SkeletonState* s = plat::skeletons().state(*this);
  if (!s) return;
  for (const std::string& slot : s->slot_names()) {
    if (slot.rfind("body_", 0) == 0) s->set_slot_colour(slot, colour, 1);
  }
}

void bird::on_user_event(int n) {
  // Seeds after the last are ignored, so the ending below runs once.
  if (n != 0 || need_fullness >= birds_controller::kFullSeeds) return;
  ++need_fullness;
  snd(stream("snd_birds_eat"));
  if (need_fullness < birds_controller::kFullSeeds) {
    play("eat");
    const int voice = snd(stream("snd_birds_rope"));
    // The pitch climbs with each seed: 1 for the first, 1.2 for the second.
    if (voice != -1) game_audio().set_pitch(voice, 1 + 0.2 * (need_fullness - 1));
  } else {
    play("bird");
    if (birds_controller* c = controller()) c->alarm[1] = birds_controller::kSlideDelay;
    snd(stream("snd_birds_panic"));
    snd(stream("snd_birds_tense"));
    alarm[1] = kBelchDelay;
  }
  if (const birds_controller* c = controller()) c->report("progress_" + std::to_string(need_fullness));
}

void bird::on_step() {
  // Closes a tenth of the gap per step: after the first seed fullness goes 0, 0.1, 0.19 and the
  // scale tends to 0.7.
  fullness += (need_fullness - fullness) * 0.1;
  image_xscale = image_yscale = 0.6 + 0.1 * fullness;
  if (need_fullness >= 1 && need_fullness <= 3) {
    // Restarts the voice only when the last one has ended, so copies never pile up.
    if (voice_ == -1 || !game_audio().is_playing(voice_)) voice_ = snd(stream("snd_birds_voice"));
  }
}

void bird::on_timer(int n) {
  if (n == 1) {
    snd(stream("snd_birds_down"));
    snd(stream(plat::eng().rng().irandom_range(0, 1) == 0 ? "snd_birds_belch_0" : "snd_birds_belch_1"));
    depth = -4;
    // Without a "down" to come the wire would never snap: start it now.
    if (bol && !snaps_by_event(*this)) on_skeleton_event("down");
  } else if (n == 2) {
    const birds_controller* c = controller();
    if (c && c->greeting_sound != -1 && game_audio().is_playing(c->greeting_sound)) {
      // Tries again later, so the colour name does not talk over the greeting.
      alarm[2] = kGreetingWait;
      return;
    }
    if (const auto row = cols.short_row(color)) color_name_sound = snd(std::string(row->clip));
  }
}

void bird::on_animation_end() {
  const std::string a = animation();
  if (a == "action") {
    snd(stream("snd_birds_bird"));
    play("idle");
  } else if (a == "eat" || a == "no") {
    play("idle");
  } else if (a == "bird") {
    // Frames count from 0, so this holds the last pose instead of looping.
    if (skeleton) plat::skeletons().stop_on_frame(*this, skeleton->frame_count("bird") - 1);
  }
}

void bird::on_skeleton_event(const std::string& name) {
  if (name != "down" || !bol) return;
  // Cleared before the snap starts, so a later "down", from the skeleton or from timer 1, does
  // nothing.
  bol = false;
  if (birds_controller* c = controller()) c->start_snap();
}

void bird::on_room_end() {
  if (color_name_sound != -1) game_audio().stop(color_name_sound);
  color_name_sound = -1;
}
