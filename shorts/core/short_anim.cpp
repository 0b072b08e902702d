/*
 * Sets and reads animations by name, and imitates those a piece cannot play. Such a piece goes
 * into a per-run map with its name and a countdown; a hook counts it down each frame and calls the
 * piece's end handler as a real animation would. Setting an animation that the skeleton does have
 * takes the piece out of the map and gives its speed back.
 */
#include "shorts/core/short_anim.h"

#include <map>

#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/utilities/utilities.h"

namespace {

struct HeldAnim {
  std::string name;
  int frames_left = kShortAnimStandInFrames;
  double image_speed = 1;  // given back when a real animation is set again
};

// Per run: the held pieces, counted down once per frame just before the animation phase.
struct HeldAnims {
  std::map<plat::InstId, HeldAnim> held;
  bool hooked = false;
};

void tick() {
  HeldAnims& h = plat::eng().global<HeldAnims>();
  for (auto it = h.held.begin(); it != h.held.end();) {
    plat::Instance* inst = plat::eng().find(it->first);
    if (!inst) {
      it = h.held.erase(it);
      // erase has already moved to the next entry, so the increment is skipped.
      continue;
    }
    const plat::InstId id = it->first;
    if (--it->second.frames_left <= 0) {
      // Restarted before the handler runs, so that a countdown the handler sets is not overwritten
      // afterwards.
      it->second.frames_left = kShortAnimStandInFrames;
      // The handler may set another animation and so change this map.
      inst->on_animation_end();
      // The handler may have erased this entry and left the iterator invalid, so the walk resumes
      // from the saved id at the next larger one.
      it = h.held.upper_bound(id);
    } else {
      ++it;
    }
  }
}

HeldAnims& held_anims() {
  HeldAnims& h = plat::eng().global<HeldAnims>();
  if (!h.hooked) {
    h.hooked = true;
    plat::eng().add_hook(plat::Hook::Particles, tick);
  }
  return h;
}

}  // namespace

bool short_has_anim(const plat::Instance& inst, const std::string& name) {
  if (!plat::skeletons().is_skeleton(inst.sprite_index)) return false;
  std::shared_ptr<const plat::SkeletonData> data = plat::skeletons().data(inst.sprite_index);
  // Needs both loaded data and the named animation; either one missing makes short_set_anim hold
  // the piece.
  return data && data->find_animation(name) != nullptr;
}

void short_set_anim(plat::Instance& inst, const std::string& name) {
  HeldAnims& h = held_anims();
  auto it = h.held.find(inst.id());
  if (short_has_anim(inst, name)) {
    if (it != h.held.end()) {
      inst.image_speed = it->second.image_speed;
      h.held.erase(it);
    }
    set_anim(inst, name);
    return;
  }
  if (it == h.held.end()) {
    // The speed is saved only when the hold begins. On a later call it is already 0, and saving
    // that would leave the piece frozen once a real animation returns.
    it = h.held.emplace(inst.id(), HeldAnim{name, kShortAnimStandInFrames, inst.image_speed}).first;
  } else {
    it->second.name = name;
    it->second.frames_left = kShortAnimStandInFrames;
  }
  inst.image_speed = 0;
}

std::string short_get_anim(const plat::Instance& inst) {
  const HeldAnims* h = plat::eng().find_global<HeldAnims>();
  if (h) {
    auto it = h->held.find(inst.id());
    if (it != h->held.end()) return it->second.name;
  }
  return get_anim(inst);
}
