/*
 * Moves instances along paths by keeping one Follow record per instance id and advancing them all
 * from the engine's Paths hook. path_start() creates or replaces a record, and path_end(),
 * arrival, a freed path or a removed instance drops it. The setters change the record for the next
 * advance to use. Read-only queries go through state(), which looks for the store with
 * find_global() and reports defaults when there is no store or record.
 */
#include "platform/paths/path_follow.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "platform/paths/path.h"
#include "platform/runtime/engine.h"

namespace plat {

namespace {

constexpr double kTolerance = 1e-5;

struct Follow {
  int path = -1;
  double position = 0;
  double speed = 0;
  double direction = 0;
};

// Per-instance path state, keyed by id: ids grow with creation, so the map runs in
// instance order.
struct Followers {
  std::map<InstId, Follow> list;

  Followers() {
    // The hook captures this, so the object must stay at the same address for as long as the hook
    // can run.
    eng().add_hook(Hook::Paths, [this] { advance(); });
  }

  void advance();
};

Followers& followers() { return eng().global<Followers>(); }

const Follow* state(const Instance& inst) {
  if (!has_engine()) return nullptr;
  Followers* f = eng().find_global<Followers>();
  if (!f) return nullptr;
  auto it = f->list.find(inst.id());
  return it == f->list.end() ? nullptr : &it->second;
}

void place(Instance& inst, const Path& p, double t) {
  inst.x = p.x_at(t);
  inst.y = p.y_at(t);
}

double direction_of(double dx, double dy) {
  // The minus flips y down into angles that grow counter-clockwise: a move of (0, -5) gives 90,
  // and results below 0 are brought into 0..360.
  const double d = std::atan2(-dy, dx) * 180.0 / std::numbers::pi;
  return d < 0 ? d + 360 : d;
}

// Instances that are only inactive keep their state; removed ones lose it.
bool sleeping(InstId id) {
  for (Instance* i : eng().inactive()) {
    if (i->id() == id) return true;
  }
  return false;
}

void Followers::advance() {
  Engine& e = eng();
  // on_path_end() may start or end paths and so change the map. Walking a copy of the ids and
  // looking each one up again keeps the iteration valid; records added during the pass wait for
  // the next one.
  std::vector<InstId> ids;
  ids.reserve(list.size());
  for (const auto& [id, f] : list) ids.push_back(id);
  for (InstId id : ids) {
    auto it = list.find(id);
    if (it == list.end()) continue;
    Instance* inst = e.find(id);
    if (!inst) {
      if (!sleeping(id)) list.erase(it);
      continue;
    }
    Follow& f = it->second;
    const Path* p = path_get(f.path);
    if (!p) {
      list.erase(it);
      continue;
    }
    const double len = p->length();
    // The factor is read before the move: speed 4 at 50 percent steps 2 units, which on a path of
    // length 200 adds 0.01 to the position.
    const double step = f.speed * p->speed_at(f.position) / 100.0;
    const double ox = inst->x, oy = inst->y;
    bool arrived = false;
    // A path without length cannot be divided by. A nonzero speed arrives at once, while speed 0
    // keeps following.
    if (len <= 0) {
      arrived = f.speed != 0;
      f.position = f.speed < 0 ? 0 : 1;
    } else {
      // Within 1e-5 units of an end counts as there, so stepped reals arrive on time.
      f.position += step / len;
      if (step > 0 && (1 - f.position) * len <= kTolerance) {
        f.position = 1;
        arrived = true;
      } else if (step < 0 && f.position * len <= kTolerance) {
        f.position = 0;
        arrived = true;
      }
    }
    place(*inst, *p, f.position);
    // A frame without movement has no direction, so the last one stays.
    if (inst->x != ox || inst->y != oy) {
      f.direction = direction_of(inst->x - ox, inst->y - oy);
      inst->direction = f.direction;
    }
    if (arrived) {
      // Erased before the event, so the handler sees no following and may call path_start()
      // without its new record being removed. f is dangling from here on.
      list.erase(it);
      inst->on_path_end();
    }
  }
}

}  // namespace

void path_start(Instance& inst, int path, double speed) {
  const Path* p = path_get(path);
  Followers& fs = followers();
  if (!p) {
    fs.list.erase(inst.id());
    return;
  }
  Follow& f = fs.list[inst.id()];
  f = Follow{path, 0, speed, inst.direction};
  place(inst, *p, 0);
  if (p->count() > 1) {
    // Looks 0.1 percent of the length ahead for a first direction; only the record gets it,
    // inst.direction changes with the first real move.
    f.direction = direction_of(p->x_at(0.001) - inst.x, p->y_at(0.001) - inst.y);
  }
}

void path_end(Instance& inst) {
  if (!has_engine()) return;
  if (Followers* f = eng().find_global<Followers>()) f->list.erase(inst.id());
}

bool path_following(const Instance& inst) { return state(inst) != nullptr; }

int path_index(const Instance& inst) {
  const Follow* f = state(inst);
  return f ? f->path : -1;
}

double path_position(const Instance& inst) {
  const Follow* f = state(inst);
  return f ? f->position : 0;
}

void set_path_position(Instance& inst, double t) {
  Followers& fs = followers();
  auto it = fs.list.find(inst.id());
  if (it == fs.list.end()) return;
  // Setting 1 raises no end event by itself; the next advance with a positive step does.
  it->second.position = std::clamp(t, 0.0, 1.0);
  if (const Path* p = path_get(it->second.path)) place(inst, *p, it->second.position);
}

double path_speed(const Instance& inst) {
  const Follow* f = state(inst);
  return f ? f->speed : 0;
}

void set_path_speed(Instance& inst, double speed) {
  Followers& fs = followers();
  auto it = fs.list.find(inst.id());
  if (it != fs.list.end()) it->second.speed = speed;
}

double path_direction(const Instance& inst) {
  const Follow* f = state(inst);
  return f ? f->direction : inst.direction;
}

}  // namespace plat
