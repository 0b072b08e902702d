/*
 * Gives the scenes shared routines for stepping counters, flying pieces, recolouring and freezing
 * skeletons, music gain and particle setup. Most of them act at once and keep nothing. Flights are
 * the exception: each creates a path that is remembered per piece in an engine global, and a
 * frame-end hook frees it once the piece no longer follows it.
 */
#include "shorts/core/scene_helpers.h"

#include <cmath>
#include <map>

#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/sound/snd.h"
#include "shell/view/bg.h"

namespace {

// The running flights by piece. Checked at the end of every frame, so a path is freed
// in the frame its flight ended or its piece went (a room change included).
struct ShortFlights {
  std::map<plat::InstId, int> paths;
  bool hooked = false;
};

void sweep_flights() {
  ShortFlights& f = plat::eng().global<ShortFlights>();
  for (auto it = f.paths.begin(); it != f.paths.end();) {
    const plat::Instance* i = plat::eng().find(it->first);
    // An entry stays only while its piece exists, is following a path, and that path is the
    // recorded one. A piece sent along another path by other code therefore also releases this
    // one.
    if (i && plat::path_following(*i) && plat::path_index(*i) == it->second) {
      ++it;
      continue;
    }
    plat::path_free(it->second);
    // erase returns the next entry, so the loop must not advance the iterator itself.
    it = f.paths.erase(it);
  }
}

}  // namespace

bool short_real_eq(double a, double b) { return std::abs(a - b) <= kShortTolerance; }

// The sign of `step` tells which side counts as past the bound: 0.95 stepped by 0.1 toward 1 would
// be 1.05 and returns 1. A step of 0 never overshoots and returns `value`, unless that is already
// within the tolerance of the bound.
double short_step_real(double value, double step, double bound) {
  const double next = value + step;
  if (short_real_eq(next, bound)) return bound;
  if (step > 0 && next > bound) return bound;
  if (step < 0 && next < bound) return bound;
  return next;
}

void short_fly(plat::Instance& inst, double x, double y, double speed, double point_factor) {
  plat::Engine& e = plat::eng();
  ShortFlights& f = e.global<ShortFlights>();
  // The hook is added with the first flight of the run, and the flag keeps later flights from
  // adding it again.
  if (!f.hooked) {
    f.hooked = true;
    e.add_hook(plat::Hook::FrameEnd, sweep_flights);
  }
  const int path = plat::path_add();
  plat::Path* p = plat::path_get(path);
  p->set_closed(false);
  p->add_point(inst.x, inst.y, point_factor);
  p->add_point(x, y, point_factor);
  // The running flight is ended before its path is freed, so the piece never follows a freed path.
  // The freeing has to happen here, because the new entry overwrites the only record of the old
  // path's number.
  auto old = f.paths.find(inst.id());
  if (old != f.paths.end()) {
    plat::path_end(inst);
    plat::path_free(old->second);
  }
  f.paths[inst.id()] = path;
  plat::path_start(inst, path, speed);
}

void short_colour_slots(plat::Instance& inst, const std::string& prefix_or_name, plat::Colour colour, bool exact) {
  plat::SkeletonState* s = plat::skeletons().state(inst);
  if (!s) return;
  for (const std::string& slot : s->slot_names()) {
    // rfind with start position 0 can match only at the beginning of the name, which makes it a
    // prefix test. An empty prefix matches every slot.
    const bool match = exact ? slot == prefix_or_name : slot.rfind(prefix_or_name, 0) == 0;
    if (match) s->set_slot_colour(slot, colour, 1);
  }
}

void short_hold_outcome(plat::Instance& inst, const std::string& animation, int from_end) {
  plat::SkeletonState* s = plat::skeletons().state(inst);
  // Without a skeleton there is no frame to choose, so the piece just stops on the image frame it
  // shows.
  if (!s) {
    inst.image_speed = 0;
    return;
  }
  if (s->animation() != animation) s->set_animation(animation);
  // With 30 frames, `from_end` 1 stops on frame 29 and 2 on frame 28. An animation shorter than
  // `from_end` stops on frame 0, never on a negative one.
  const int frames = s->frame_count(animation);
  plat::skeletons().stop_on_frame(inst, frames >= from_end ? frames - from_end : 0);
}

void short_music_gain(double gain) {
  const bg* b = plat::eng().first<bg>();
  if (b && b->shorts_music >= 0) game_audio().set_gain(b->shorts_music, gain);
}

void short_particle_type(plat::ParticleType& type, const ShortParticle& p) {
  type.set_shape(p.shape);
  type.set_size(p.size_min, p.size_max);
  type.set_scale(1, 1);
  const std::vector<plat::Colour>& c = p.colours;
  // Colours past the third are ignored, and an empty list means white. The alphas below follow the
  // same pattern, with 1 for an empty list.
  if (c.size() >= 3) {
    type.set_colour(c[0], c[1], c[2]);
  } else if (c.size() == 2) {
    type.set_colour(c[0], c[1]);
  } else {
    type.set_colour(c.empty() ? plat::kWhite : c[0]);
  }
  const std::vector<double>& a = p.alphas;
  if (a.size() >= 3) {
    type.set_alpha(a[0], a[1], a[2]);
  } else if (a.size() == 2) {
    type.set_alpha(a[0], a[1]);
  } else {
    type.set_alpha(a.empty() ? 1 : a[0]);
  }
  type.set_speed(p.speed_min, p.speed_max);
  type.set_direction(0, 360);
  type.set_gravity(0, 270);
  type.set_orientation(0, 0);
  type.set_life(p.life_min, p.life_max);
  type.set_additive(false);
}

void short_emitter_square(plat::ParticleSystem& system, int emitter, double x, double y, double half) {
  system.set_region(emitter, x - half, x + half, y - half, y + half);
}
