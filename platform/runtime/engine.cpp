/*
 * Drives the game: it owns the instances and rooms, and frame() takes them through hooks, logic
 * phases, drawing and room changes. run_phase() calls instances in list_ order, while drawing uses
 * a separate order sorted by depth. Destruction and room changes are finished late: destroy()
 * leaves the object in list_ and room_goto() just sets pending_, so pointers held during a phase
 * stay valid until the frame's end. Handlers may add to list_ while it is being walked, which is
 * why the loops that call them go by index.
 */
#include "platform/runtime/engine.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>

namespace plat {

namespace {
Engine* g_current = nullptr;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
// Room changes asked while a room is being built chain; this bounds a loop of them.
constexpr int kMaxChainedRoomChanges = 16;
}  // namespace

Engine& eng() {
  assert(g_current && "no engine is running");
  return *g_current;
}

bool has_engine() { return g_current != nullptr; }

// Engines nest: the new one becomes current and the destructor brings back previous_, so they must
// be destroyed in reverse order of construction.
Engine::Engine(EngineConfig cfg) : cfg_(cfg), started_(std::chrono::steady_clock::now()) {
  previous_ = g_current;
  g_current = this;
  display_w_ = cfg.display_w;
  display_h_ = cfg.display_h;
  gfx_ = std::make_shared<RecordingGraphics>();
  if (cfg_.seeded) rng_.seed(cfg_.seed);
}

Engine::~Engine() {
  // Instances may reach the engine from their destructors; free them while it is current.
  list_.clear();
  stash_.clear();
  by_id_.clear();
  if (gfx_) gfx_->set_skeleton_driver(nullptr);  // the driver is one of the globals
  globals_.clear();
  g_current = previous_;
}

// A name already defined gives back the existing room, and w and h are then ignored. The index is
// the room's place in both rooms_ and room_persistent_, which must grow together.
RoomDef& Engine::define_room(const std::string& name, int w, int h) {
  if (RoomDef* r = find_room(name)) return *r;
  auto r = std::make_unique<RoomDef>();
  r->name = name;
  r->index = static_cast<int>(rooms_.size());
  r->width = w;
  r->height = h;
  rooms_.push_back(std::move(r));
  room_persistent_.push_back(false);
  return *rooms_.back();
}

RoomDef* Engine::find_room(std::string_view name) {
  for (auto& r : rooms_) {
    if (r->name == name) return r.get();
  }
  return nullptr;
}

bool Engine::room_persistent(const RoomDef& r) const {
  return r.index >= 0 && r.index < static_cast<int>(room_persistent_.size()) &&
         (room_persistent_[r.index] || r.persistent);
}

// Writes both flags because room_persistent() accepts either; clearing one alone would leave the
// room persistent.
void Engine::set_room_persistent(const RoomDef& r, bool on) {
  if (r.index < 0 || r.index >= static_cast<int>(room_persistent_.size())) return;
  room_persistent_[r.index] = on;
  const_cast<RoomDef&>(r).persistent = on;
}

void Engine::start(std::string_view first_room) {
  RoomDef* r = find_room(first_room);
  assert(r && "unknown first room");
  if (!r) return;
  // Set before build_room(), since RoomBuild hooks ask for the current room. Room changes
  // requested during the build are carried out by the loop below, before the first frame.
  current_ = r;
  build_room(*r);
  for (int n = 0; pending_ && n < kMaxChainedRoomChanges; ++n) change_room();
  free_dead();
}

void Engine::room_goto(RoomDef& r) { pending_ = &r; }

bool Engine::room_goto(std::string_view name) {
  RoomDef* r = find_room(name);
  if (!r) return false;
  room_goto(*r);
  return true;
}

void Engine::room_restart() {
  if (current_) pending_ = current_;
}

double Engine::layer_depth(const std::string& layer) const {
  if (current_) {
    auto it = current_->layers.find(layer);
    if (it != current_->layers.end()) return it->second;
  }
  return 0;
}

// The id stays with the instance for life, while order_, which breaks ties in drawing, is renewed
// when a kept room comes back.
void Engine::adopt(std::unique_ptr<Instance> up, double x, double y, double depth) {
  Instance* p = up.get();
  p->id_ = next_id_++;
  p->order_ = next_order_++;
  p->x = p->xstart = p->xprevious = x;
  p->y = p->ystart = p->yprevious = y;
  p->depth = depth;
  by_id_[p->id_] = p;
  list_.push_back(std::move(up));
  draw_dirty_ = true;
}

void Engine::run_create(Instance& inst) {
  if (inst.alive_) inst.on_create();
}

// The instance is already registered and placed when init runs, and init runs before on_create.
// Either may destroy it, so the returned pointer can name a dead instance, which stays allocated
// until the dead are cleared out.
Instance* Engine::create_type(const ObjectType& t, double x, double y, double depth,
                              const std::function<void(Instance&)>& init) {
  if (!t.make) return nullptr;
  auto up = t.make();
  Instance* p = up.get();
  adopt(std::move(up), x, y, depth);
  if (init) init(*p);
  run_create(*p);
  return p;
}

// Marks the instance dead and drops its id before on_destroy, so the handler cannot find it by id
// and a nested destroy of it does nothing. The object stays in list_ because callers further up
// may still be using it.
void Engine::destroy(Instance* inst) {
  if (!inst || !inst->alive_) return;
  inst->alive_ = false;
  any_dead_ = true;
  draw_dirty_ = true;
  by_id_.erase(inst->id_);
  inst->on_destroy();
}

Instance* Engine::find(InstId id) const {
  auto it = by_id_.find(id);
  if (it == by_id_.end()) return nullptr;
  Instance* p = it->second;
  return p->alive_ && p->active_ ? p : nullptr;
}

int Engine::count(const ObjectType& t) const {
  int n = 0;
  for (const auto& p : list_) {
    if (p->alive_ && p->active_ && p->type().is_a(t)) ++n;
  }
  return n;
}

// n counts matches from 0 and goes down only on a match, since && reaches n-- last. A negative or
// too large n gives null.
Instance* Engine::nth(const ObjectType& t, int n) const {
  for (const auto& p : list_) {
    if (p->alive_ && p->active_ && p->type().is_a(t) && n-- == 0) return p.get();
  }
  return nullptr;
}

Instance* Engine::nearest(const ObjectType& t, double x, double y) const {
  Instance* best = nullptr;
  double bd = std::numeric_limits<double>::infinity();
  for (const auto& p : list_) {
    if (!p->alive_ || !p->active_ || !p->type().is_a(t)) continue;
    double d = std::hypot(p->x - x, p->y - y);
    if (d < bd) {
      bd = d;
      best = p.get();
    }
  }
  return best;
}

// count() and nth() use the same filter, so an index from 0 to n - 1 lands on an instance. With no
// match, no random number is drawn.
Instance* Engine::random_instance(const ObjectType& t) {
  int n = count(t);
  if (n == 0) return nullptr;
  return nth(t, static_cast<int>(rng_.irandom_range(0, n - 1)));
}

std::optional<double> Engine::min_depth() const {
  std::optional<double> m;
  for (const auto& p : list_) {
    if (p->alive_ && p->active_ && (!m || p->depth < *m)) m = p->depth;
  }
  return m;
}

// The size is read on each pass, so matching instances that f creates are visited too, unlike in
// run_phase().
void Engine::with_type(const ObjectType& t, const std::function<void(Instance&)>& f) {
  for (size_t i = 0; i < list_.size(); ++i) {
    Instance* p = list_[i].get();
    if (p->alive_ && p->active_ && p->type().is_a(t)) f(*p);
  }
}

void Engine::user_event_all(const ObjectType& t, int n) {
  with_type(t, [n](Instance& i) { i.on_user_event(n); });
}

void Engine::deactivate(Instance* inst) {
  if (inst && inst->alive_) inst->active_ = false;
  draw_dirty_ = true;
}

void Engine::activate(Instance* inst) {
  if (inst && inst->alive_) inst->active_ = true;
  draw_dirty_ = true;
}

void Engine::activate_all() {
  draw_dirty_ = true;
  for (auto& p : list_) {
    if (p->alive_) p->active_ = true;
  }
}

std::vector<Instance*> Engine::inactive() const {
  std::vector<Instance*> out;
  for (const auto& p : list_) {
    if (p->alive_ && !p->active_) out.push_back(p.get());
  }
  return out;
}

void Engine::add_hook(Hook h, std::function<void()> fn) { hooks_[h].push_back(std::move(fn)); }

void Engine::add_drawn(DepthDrawn* d) {
  if (d && std::find(drawn_.begin(), drawn_.end(), d) == drawn_.end()) drawn_.push_back(d);
}

void Engine::remove_drawn(DepthDrawn* d) {
  drawn_.erase(std::remove(drawn_.begin(), drawn_.end(), d), drawn_.end());
  // The frame's order may be in use by the drawing: leave a gap, not a shift.
  std::replace(drawn_order_.begin(), drawn_order_.end(), d, static_cast<DepthDrawn*>(nullptr));
}

void Engine::run_hooks(Hook h) {
  auto it = hooks_.find(h);
  if (it == hooks_.end()) return;
  for (size_t i = 0; i < it->second.size(); ++i) it->second[i]();
}

void Engine::post_async(AsyncEvent ev) { async_.push_back(std::move(ev)); }

// With frame_clock, time follows the frame count however fast the frames really run: at 60 frames
// a second, frame 90 is 1500 ms.
double Engine::time_ms() const {
  if (cfg_.frame_clock) return static_cast<double>(frame_no_) * 1000.0 / kFps;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
}

void Engine::randomize() {
  if (cfg_.seeded) {
    rng_.seed(cfg_.seed + frame_no_);
  } else {
    rng_.seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  }
}

// The port keeps its own size only when centred, fitting in both directions and smaller in at
// least one: a 1280x720 port on a 1920x1080 display sits at (320, 180). Otherwise the whole
// display is used, at least 1x1 so that callers can divide by w and h.
PortRect port_on_display(int display_w, int display_h, int port_w, int port_h, bool centred) {
  PortRect r;
  r.w = std::max(1, display_w);
  r.h = std::max(1, display_h);
  if (centred && port_w > 0 && port_h > 0 && port_w <= display_w && port_h <= display_h &&
      (port_w < display_w || port_h < display_h)) {
    r.x = std::floor((display_w - port_w) / 2.0);
    r.y = std::floor((display_h - port_h) / 2.0);
    r.w = port_w;
    r.h = port_h;
  }
  return r;
}

// The port is drawn into the application surface, which lies on the display as
// port_on_display places it: a display pixel maps through that rectangle.
double Engine::display_to_room_x(double px) const {
  if (display_w_ <= 0) return view_.x + px * view_.w / (view_.port_w > 0 ? view_.port_w : 1);
  const PortRect r = port_on_display(display_w_, display_h_, view_.port_w, view_.port_h, view_.centred);
  // With a 1280x720 port centred on 1920x1080 and a view 640 wide at x 100, pixel 960 gives 100 +
  // (960 - 320) * 640 / 1280 = 420.
  return view_.x + (px - r.x) * view_.w / r.w;
}

double Engine::display_to_room_y(double py) const {
  if (display_h_ <= 0) return view_.y + py * view_.h / (view_.port_h > 0 ? view_.port_h : 1);
  const PortRect r = port_on_display(display_w_, display_h_, view_.port_w, view_.port_h, view_.centred);
  return view_.y + (py - r.y) * view_.h / r.h;
}

double Engine::finger_room_x(int f) const {
  return f >= 0 && f < kFingers ? display_to_room_x(input_.fingers[f].x) : 0;
}

double Engine::finger_room_y(int f) const {
  return f >= 0 && f < kFingers ? display_to_room_y(input_.fingers[f].y) : 0;
}

void Engine::motion(Instance& i) {
  if (i.friction != 0 && i.speed != 0) {
    // Positive friction shrinks the size of speed without turning it round: with friction 1, a
    // speed of -3 becomes -2 and one of -0.5 becomes 0.
    double s = std::abs(i.speed) - i.friction;
    i.speed = s <= 0 ? 0 : std::copysign(s, i.speed);
  }
  if (i.gravity != 0) {
    // Room y grows downwards while angles run anticlockwise, so the vertical part is negated here
    // and again in atan2. Gravity 1 at 270 degrees on a still instance gives v = 1 and direction
    // 270.
    double h = i.hspeed() + i.gravity * std::cos(i.gravity_direction * kDegToRad);
    double v = i.vspeed() - i.gravity * std::sin(i.gravity_direction * kDegToRad);
    i.speed = std::hypot(h, v);
    if (i.speed > 0) i.direction = std::fmod(std::atan2(-v, h) / kDegToRad + 360.0, 360.0);
  }
  if (i.speed != 0) {
    i.x += i.hspeed();
    i.y += i.vspeed();
  }
}

void Engine::run_phase(Phase ph) {
  // Instances created during the phase take part from the next phase on.
  const size_t n = list_.size();
  for (size_t k = 0; k < n; ++k) {
    Instance* i = list_[k].get();
    if (!i->alive_ || !i->active_) continue;
    switch (ph) {
      case Phase::BeginStep:
        i->on_begin_step();
        break;
      case Phase::Timers: {
        // Count all twelve down first, so a timer armed by another's handler waits a whole frame.
        std::array<bool, 12> due{};
        bool any = false;
        for (size_t t = 0; t < due.size(); ++t) {
          // An armed timer fires when it falls from 1 to 0, so a value of 3 fires on the third
          // Timers phase. It is set to -1 before the handler runs, which lets the handler arm it
          // again.
          if (i->alarm[t] > 0 && --i->alarm[t] == 0) {
            i->alarm[t] = -1;
            due[t] = any = true;
          }
        }
        for (size_t t = 0; any && t < due.size() && i->alive_ && i->active_; ++t) {
          if (due[t]) i->on_timer(static_cast<int>(t));
        }
        break;
      }
      case Phase::Keys:
        for (int key : std::vector<int>(input_.keys_pressed.begin(), input_.keys_pressed.end())) {
          // A handler may clear a key's press for the rest of the frame.
          if (!i->alive_ || !input_.keys_pressed.count(key)) continue;
          i->on_key_press(key);
        }
        break;
      case Phase::Step:
        i->on_step();
        break;
      case Phase::Motion:
        motion(*i);
        break;
      case Phase::Animation:
        if (gfx_->advance_animation(*i)) i->on_animation_end();
        break;
      case Phase::EndStep:
        i->on_end_step();
        break;
      default:
        break;
    }
  }
}

void Engine::run_draw(Phase ph) {
  if (ph == Phase::DrawBegin) {
    // One order serves the whole drawing of the frame; a depth changed while drawing
    // takes effect next frame. Most frames change no depth, so the last order is kept
    // when it still holds.
    if (draw_dirty_) {
      draw_dirty_ = false;
      draw_order_.clear();
      for (auto& p : list_) {
        if (p->alive_ && p->active_) draw_order_.push_back(p.get());
      }
    }
    auto before = [](const Instance* a, const Instance* b) {
      return a->depth != b->depth ? a->depth > b->depth : a->order_ < b->order_;
    };
    // Writing an instance's depth does not set draw_dirty_, so the order is checked every frame.
    // Greater depth draws first and so lies underneath; equal depths go by order_.
    if (!std::is_sorted(draw_order_.begin(), draw_order_.end(), before)) {
      std::sort(draw_order_.begin(), draw_order_.end(), before);
    }
    drawn_order_ = drawn_;
    std::sort(drawn_order_.begin(), drawn_order_.end(), [](const DepthDrawn* a, const DepthDrawn* b) {
      return a->draw_depth() != b->draw_depth() ? a->draw_depth() > b->draw_depth()
                                                : a->draw_order() < b->draw_order();
    });
  }
  // Non-instances draw in the room drawing only, merged by depth and creation order.
  size_t next_drawn = 0;
  // Draws the non-instances that belong before i, or all the rest when i is null. Both lists are
  // sorted alike, so next_drawn only moves forward. At equal depth an item of order 3 draws before
  // an instance of order 5, and one of order 7 waits.
  auto draw_others_before = [&](const Instance* i) {
    if (ph != Phase::Draw) return;
    while (next_drawn < drawn_order_.size()) {
      DepthDrawn* d = drawn_order_[next_drawn];
      if (!d) {
        ++next_drawn;
        continue;
      }
      if (i && (d->draw_depth() < i->depth || (d->draw_depth() == i->depth && d->draw_order() > i->order_))) {
        return;
      }
      ++next_drawn;
      if (d->draw_now()) d->draw();
    }
  };
  for (Instance* i : draw_order_) {
    draw_others_before(i);
    if (!i->alive_ || !i->active_ || !i->visible) continue;
    switch (ph) {
      case Phase::DrawBegin:
        i->on_draw_begin();
        break;
      case Phase::Draw:
        i->on_draw();
        break;
      case Phase::DrawEnd:
        i->on_draw_end();
        break;
      case Phase::Gui:
        i->on_draw_gui();
        break;
      case Phase::GuiEnd:
        i->on_draw_gui_end();
        break;
      default:
        break;
    }
  }
  draw_others_before(nullptr);
}

void Engine::set_measuring(bool on) {
  measuring_ = on;
  if (gfx_) gfx_->set_measuring(on);
}

// Once a room change is pending, the remaining logic and drawing are skipped and the change is
// made near the end. Physics comes before the logic phases, so step handlers see positions it has
// already moved.
void Engine::frame() {
  using clock = std::chrono::steady_clock;
  // Read once, so turning measuring on or off in mid-frame cannot mix unset start values with real
  // end ones.
  const bool measure = measuring_;
  clock::time_point t0, t1, t2;
  std::uint64_t calls0 = 0;
  double pixels0 = 0;
  if (measure) {
    t0 = clock::now();
    calls0 = gfx_->draw_calls();
    pixels0 = gfx_->pixels_filled();
  }
  run_hooks(Hook::FrameStart);
  // Answers that arrive during delivery wait for the next frame.
  std::deque<AsyncEvent> answers;
  answers.swap(async_);
  for (const AsyncEvent& ev : answers) {
    const size_t n = list_.size();
    for (size_t k = 0; k < n; ++k) {
      Instance* i = list_[k].get();
      if (i->alive_ && i->active_) i->on_async(ev);
    }
  }
  if (!pending_) {
    // Saved before the Physics hook, so the difference between x and xprevious includes what
    // physics moved.
    for (auto& p : list_) {
      p->xprevious = p->x;
      p->yprevious = p->y;
    }
    run_hooks(Hook::Physics);
  }
  const Phase logic[] = {Phase::BeginStep, Phase::Timers, Phase::Keys, Phase::Step, Phase::Motion};
  for (Phase ph : logic) {
    if (pending_) break;
    run_phase(ph);
  }
  if (!pending_) run_hooks(Hook::Paths);
  if (!pending_) run_hooks(Hook::Particles);
  if (!pending_) run_phase(Phase::Animation);
  if (!pending_) run_phase(Phase::EndStep);
  if (measure) t1 = clock::now();
  if (!pending_) {
    gfx_->begin_frame();
    const Phase draws[] = {Phase::DrawBegin, Phase::Draw, Phase::DrawEnd, Phase::Gui, Phase::GuiEnd};
    for (Phase ph : draws) {
      if (pending_) break;
      if (ph == Phase::Gui) gfx_->begin_gui();
      run_draw(ph);
    }
    if (!pending_) run_hooks(Hook::ScreenEnd);
    // Reached even when a draw handler asked for a room change, so begin_frame() is still matched
    // by end_frame().
    gfx_->end_frame();
    if (measure) gfx_->finish();
  }
  if (measure) {
    t2 = clock::now();
    cost_.logic_ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    cost_.draw_ms = std::chrono::duration<double, std::milli>(t2 - t1).count();
    cost_.draw_calls = gfx_->draw_calls() - calls0;
    cost_.pixels = gfx_->pixels_filled() - pixels0;
  }
  for (int n = 0; pending_ && n < kMaxChainedRoomChanges; ++n) change_room();
  pending_ = nullptr;
  free_dead();
  run_hooks(Hook::FrameEnd);
  input_.end_frame();
  ++frame_no_;
}

// Carries out one room change. Persistent instances move on; other living ones go to stash_ when
// the room being left is persistent, and are freed otherwise. A restart never stashes, since left
// equals target.
void Engine::change_room() {
  RoomDef* target = pending_;
  // Cleared first, so that a room_goto() from a handler or hook below queues another change.
  pending_ = nullptr;
  if (!target) return;
  {
    const size_t n = list_.size();
    for (size_t k = 0; k < n; ++k) {
      Instance* i = list_[k].get();
      if (i->alive_ && i->active_) i->on_room_end();
    }
  }
  RoomDef* left = current_;
  const bool keep = left && left != target && room_persistent(*left);
  std::vector<std::unique_ptr<Instance>> kept;
  std::vector<std::unique_ptr<Instance>> dropped;
  for (auto& p : list_) {
    if (p->alive_ && p->persistent) {
      kept.push_back(std::move(p));
    } else if (keep && p->alive_) {
      by_id_.erase(p->id_);
      stash_[left->index].push_back(std::move(p));
    } else {
      by_id_.erase(p->id_);
      dropped.push_back(std::move(p));
    }
  }
  list_ = std::move(kept);
  draw_dirty_ = true;
  // Dropped instances are freed without their destroy handlers.
  dropped.clear();
  // current_ still names the room being left, which the physics RoomDrop hook depends on.
  run_hooks(Hook::RoomDrop);
  current_ = target;
  auto st = stash_.find(target->index);
  if (st != stash_.end() && target != left) {
    for (auto& p : st->second) {
      by_id_[p->id_] = p.get();
      // A fresh order_ puts returning instances after the persistent ones brought along when
      // depths tie; their ids stay the same.
      p->order_ = next_order_++;
      list_.push_back(std::move(p));
    }
    stash_.erase(st);
  } else {
    if (st != stash_.end()) stash_.erase(st);
    build_room(*target);
    return;
  }
  const size_t n = list_.size();
  for (size_t k = 0; k < n; ++k) {
    Instance* i = list_[k].get();
    if (i->alive_ && i->active_) i->on_room_start();
  }
}

// Hooks run before any placed instance is created, so that the physics world, for one, already
// exists when create handlers run. on_room_start comes last and also reaches persistent instances
// carried in from the room before.
void Engine::build_room(RoomDef& r) {
  view_.w = r.width;
  view_.h = r.height;
  view_.x = 0;
  view_.y = 0;
  run_hooks(Hook::RoomBuild);
  auto run_code = [&r] {
    for (auto& code : r.creation_code) code();
  };
  if (code_first_ == &r) run_code();
  for (const PlacedInstance& pi : r.placed) {
    Instance* i = create_type(*pi.type, pi.x, pi.y, pi.depth);
    if (i && i->alive_ && pi.creation_code) pi.creation_code(*i);
  }
  if (code_first_ != &r) run_code();
  const size_t n = list_.size();
  for (size_t k = 0; k < n; ++k) {
    Instance* i = list_[k].get();
    if (i->alive_ && i->active_) i->on_room_start();
  }
}

// Frees what destroy() marked, so it must run when no handler is active and no caller still needs
// those pointers. any_dead_ spares the scan when nothing has died.
void Engine::free_dead() {
  if (!any_dead_) return;
  any_dead_ = false;
  draw_dirty_ = true;  // the order holds pointers to what is freed here
  list_.erase(std::remove_if(list_.begin(), list_.end(), [](const std::unique_ptr<Instance>& p) { return !p->alive_; }),
              list_.end());
}

}  // namespace plat
