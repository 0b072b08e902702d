#pragma once
// The engine: rooms, instances, the frame loop, timers, globals and the services a
// game reaches. One Engine runs at a time; game code reaches it through eng().
//
// One frame (60 per second), in this order: asynchronous answers, previous
// positions, physics, begin step, timers, key presses, step, motion, paths,
// particles, animation, end step, draw begin, draw, draw end (by depth, higher
// first), screen layer, screen layer end. A room change asked during a phase takes
// effect once that phase has run for every instance; the rest of the frame is skipped.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/runtime/debug_log.h"
#include "platform/runtime/graphics.h"
#include "platform/runtime/input.h"
#include "platform/runtime/instance.h"
#include "platform/runtime/random.h"
#include "platform/runtime/room.h"
#include "platform/runtime/value.h"

namespace plat {

constexpr int kFps = 60;

struct View {
  double x = 0, y = 0, w = 1024, h = 575;  // camera rectangle in room units
  int port_w = 1024, port_h = 575;         // port in display pixels
  bool enabled = true;
  // A port smaller than the display is shown at its own size, centred, with bars
  // (else the surface is stretched over the whole display).
  bool centred = false;
};

// Where the application surface lies on the display, in display pixels. It is stretched
// over the whole display, unless `centred` and the port fits inside the display and is
// smaller on one axis: then it is shown at its own size, centred, with bars.
struct PortRect {
  double x = 0, y = 0, w = 1, h = 1;
};
PortRect port_on_display(int display_w, int display_h, int port_w, int port_h, bool centred);

struct EngineConfig {
  std::uint64_t seed = 0;
  bool seeded = false;       // "seed from the clock" then uses `seed`
  bool frame_clock = false;  // time comes from the frame count (headless, seeded runs)
  int display_w = 1280, display_h = 720;
};

// Places in the frame where platform areas plug in (physics, paths, particles, audio).
// ScreenEnd runs after the screen layer's end, still in screen-layer units: platform
// overlays (ads, system prompts) draw there, above everything the game draws.
// RoomBuild runs when a room starts being built, before its placed instances and its
// creation code (room() is already the new room); RoomDrop runs once a room change has
// freed the instances it drops or kept them (room_kept), while room() is still the room
// left (the physics world lives between the two).
enum class Hook { FrameStart, Physics, Paths, Particles, FrameEnd, ScreenEnd, RoomBuild, RoomDrop };

// Something drawn among the room's instances by depth that is not an instance itself
// (particle systems). Its place among equal depths comes from draw_order(), taken from
// Engine::take_order() when it is made, as an instance's comes from its creation.
class DepthDrawn {
 public:
  virtual ~DepthDrawn() = default;
  virtual double draw_depth() const = 0;
  virtual std::uint64_t draw_order() const = 0;
  // False while it should not draw (its owner away or inactive).
  virtual bool draw_now() const = 0;
  // Room drawing phase, in room coordinates.
  virtual void draw() = 0;
};

// What one frame cost, while the engine measures (`Engine::set_measuring`): CPU time of
// the logic phases (asynchronous answers to end step, physics, paths, particles and
// animation included) and of the drawing phases (draw begin to screen layer end,
// waiting for the GPU at the end), the draw calls and the pixels the draws covered.
struct FrameCost {
  double logic_ms = 0;
  double draw_ms = 0;
  std::uint64_t draw_calls = 0;
  double pixels = 0;
};

class Engine {
 public:
  explicit Engine(EngineConfig cfg = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const { return cfg_; }

  // --- Rooms ---
  // Declares a room (or returns the one declared under that name).
  RoomDef& define_room(const std::string& name, int w = 1024, int h = 575);
  RoomDef* find_room(std::string_view name);
  const std::vector<std::unique_ptr<RoomDef>>& rooms() const { return rooms_; }
  RoomDef* room() const { return current_; }
  std::string room_name() const { return current_ ? current_->name : std::string(); }
  // Builds the first room (not a frame of its own).
  void start(std::string_view first_room);
  // Asks for a change of room; the last request of a phase wins.
  void room_goto(RoomDef& r);
  bool room_goto(std::string_view name);
  void room_restart();
  bool room_change_pending() const { return pending_ != nullptr; }
  bool room_persistent(const RoomDef& r) const;
  void set_room_persistent(const RoomDef& r, bool on);
  // True while a persistent room that was left keeps its instances for its return.
  bool room_kept(const RoomDef& r) const { return stash_.count(r.index) != 0; }
  // Makes the start room's creation code run before its placed instances.
  void set_creation_code_first(const RoomDef& r) { code_first_ = &r; }

  // --- Instances ---
  template <class T>
  T* create(double x, double y, double depth, const std::function<void(T&)>& init = {}) {
    auto up = std::make_unique<T>();
    T* p = up.get();
    adopt(std::move(up), x, y, depth);
    if (init) init(*p);
    run_create(*p);
    return p;
  }
  // Makes an instance of a type known only at run time.
  Instance* create_type(const ObjectType& t, double x, double y, double depth,
                        const std::function<void(Instance&)>& init = {});
  // Creates on a named layer of the current room, at its depth.
  template <class T>
  T* create_layer(double x, double y, const std::string& layer) {
    return create<T>(x, y, layer_depth(layer));
  }
  double layer_depth(const std::string& layer) const;
  void destroy(Instance* inst);
  void destroy(InstId id) { destroy(find(id)); }
  template <class T>
  void destroy_all() {
    with<T>([this](T& i) { destroy(&i); });
  }

  Instance* find(InstId id) const;  // nothing for a removed or inactive instance
  template <class T>
  T* find_as(InstId id) const {
    Instance* p = find(id);
    return p && p->is<T>() ? static_cast<T*>(p) : nullptr;
  }
  // The first instance of T (or of its children), in instance order.
  template <class T>
  T* first() const {
    return static_cast<T*>(nth(T::static_type(), 0));
  }
  bool exists(InstId id) const { return find(id) != nullptr; }
  bool exists(const ObjectType& t) const { return nth(t, 0) != nullptr; }
  template <class T>
  bool exists() const {
    return exists(T::static_type());
  }
  int count(const ObjectType& t) const;
  template <class T>
  int count() const {
    return count(T::static_type());
  }
  Instance* nth(const ObjectType& t, int n) const;
  Instance* nearest(const ObjectType& t, double x, double y) const;
  Instance* random_instance(const ObjectType& t);
  std::optional<double> min_depth() const;

  // A live loop over T and its children in instance order: an instance created
  // during the loop is visited, one destroyed is skipped.
  template <class T, class F>
  void with(F&& f) {
    const ObjectType& t = T::static_type();
    for (size_t i = 0; i < list_.size(); ++i) {
      Instance* p = list_[i].get();
      if (p->alive_ && p->active_ && p->type().is_a(t)) f(static_cast<T&>(*p));
    }
  }
  void with_type(const ObjectType& t, const std::function<void(Instance&)>& f);
  // Raises custom event n on every instance of t.
  void user_event_all(const ObjectType& t, int n);
  template <class T>
  void user_event_all(int n) {
    user_event_all(T::static_type(), n);
  }

  void deactivate(Instance* inst);
  void activate(Instance* inst);
  void activate_all();
  // Inactive instances, for re-activating (they are absent from every other query).
  std::vector<Instance*> inactive() const;
  size_t instance_count() const { return list_.size(); }

  // --- The frame ---
  void frame();
  std::uint64_t frame_number() const { return frame_no_; }
  void add_hook(Hook h, std::function<void()> fn);
  // Adds to / removes from the room drawing; the caller keeps ownership.
  void add_drawn(DepthDrawn* d);
  void remove_drawn(DepthDrawn* d);
  // The next place in creation order (shared with instances).
  std::uint64_t take_order() { return next_order_++; }
  // Queued and delivered at the start of the next frame, in arrival order.
  void post_async(AsyncEvent ev);

  // Milliseconds since start: the frame count in frame-clock runs, else the wall clock.
  double time_ms() const;
  // Seeds the generator "from the clock": the run's seed in seeded runs.
  void randomize();

  // --- Shared state ---
  // Typed globals, made on first use, owned by the engine (one per game run).
  template <class T>
  T& global() {
    auto it = globals_.find(std::type_index(typeid(T)));
    if (it == globals_.end()) {
      it = globals_.emplace(std::type_index(typeid(T)), std::shared_ptr<void>(std::make_shared<T>())).first;
    }
    return *static_cast<T*>(it->second.get());
  }
  template <class T>
  void install(std::shared_ptr<T> svc) {
    globals_[std::type_index(typeid(T))] = std::move(svc);
  }
  template <class T>
  T* find_global() const {
    auto it = globals_.find(std::type_index(typeid(T)));
    return it == globals_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  // Values stored under names made at run time ("item_" + k).
  ValueMap& vars() { return vars_; }

  Random& rng() { return rng_; }
  DebugLog& log() { return log_; }
  InputState& input() { return input_; }
  View& view() { return view_; }
  int display_w() const { return display_w_; }
  int display_h() const { return display_h_; }
  void set_display(int w, int h) {
    display_w_ = w;
    display_h_ = h;
  }
  // Screen-layer size (the view size unless set).
  double gui_w() const { return gui_w_ > 0 ? gui_w_ : view_.w; }
  double gui_h() const { return gui_h_ > 0 ? gui_h_ : view_.h; }
  void set_gui_size(double w, double h) {
    gui_w_ = w;
    gui_h_ = h;
  }
  // Finger position in room coordinates, through view 0.
  double finger_room_x(int f) const;
  double finger_room_y(int f) const;
  // Display pixels to room units, through the port's rectangle on the display.
  double display_to_room_x(double px) const;
  double display_to_room_y(double py) const;

  Graphics& gfx() { return *gfx_; }
  void set_graphics(std::shared_ptr<Graphics> g) {
    gfx_ = std::move(g);
    if (gfx_ && measuring_) gfx_->set_measuring(true);
  }

  // Asks the run to end after this frame.
  void quit() { quit_ = true; }
  bool quit_requested() const { return quit_; }

  // Frame costs: off by default, and nothing is measured or waited for while off.
  void set_measuring(bool on);
  bool measuring() const { return measuring_; }
  // The cost of the last frame run while measuring.
  const FrameCost& frame_cost() const { return cost_; }

 private:
  enum class Phase { BeginStep, Timers, Keys, Step, Motion, Animation, EndStep, DrawBegin, Draw, DrawEnd, Gui, GuiEnd };

  void adopt(std::unique_ptr<Instance> up, double x, double y, double depth);
  void run_create(Instance& inst);
  void run_phase(Phase ph);
  void run_draw(Phase ph);
  void run_hooks(Hook h);
  void change_room();
  void build_room(RoomDef& r);
  void free_dead();
  void motion(Instance& i);

  EngineConfig cfg_;
  std::vector<std::unique_ptr<RoomDef>> rooms_;
  std::vector<bool> room_persistent_;
  std::map<int, std::vector<std::unique_ptr<Instance>>> stash_;  // left persistent rooms
  RoomDef* current_ = nullptr;
  RoomDef* pending_ = nullptr;
  bool measuring_ = false;
  FrameCost cost_;
  const RoomDef* code_first_ = nullptr;
  std::vector<std::unique_ptr<Instance>> list_;
  std::unordered_map<InstId, Instance*> by_id_;
  std::vector<Instance*> draw_order_;
  std::vector<DepthDrawn*> drawn_;
  std::vector<DepthDrawn*> drawn_order_;  // drawn_ sorted for this frame's room drawing
  InstId next_id_ = 100001;
  std::uint64_t next_order_ = 0;
  std::uint64_t frame_no_ = 0;
  bool any_dead_ = false;
  bool draw_dirty_ = true;
  bool quit_ = false;
  std::deque<AsyncEvent> async_;
  std::map<Hook, std::vector<std::function<void()>>> hooks_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> globals_;
  ValueMap vars_;
  Random rng_;
  DebugLog log_;
  InputState input_;
  View view_;
  int display_w_ = 1280, display_h_ = 720;
  double gui_w_ = 0, gui_h_ = 0;
  std::shared_ptr<Graphics> gfx_;
  std::chrono::steady_clock::time_point started_;
  Engine* previous_ = nullptr;
};

// The running engine. Exactly one exists while the game runs (tests make one each).
Engine& eng();
bool has_engine();

}  // namespace plat
