#pragma once
// The base of every game object. An object is a class derived from Instance with
// OBJECT(name, parent) in its body; its handlers are the virtual on_* methods.
// A child's handler replaces its parent's; call Parent::on_x() where it should run too.
//
// Lifecycle: the engine constructs the instance, sets position and depth, runs the
// caller's init callback, then on_create() at once. destroy() runs on_destroy() at
// once; the instance then takes part in nothing and is freed at the end of the frame.
// A room change drops non-persistent instances without on_destroy(): release owned
// resources in the destructor.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/object_type.h"
#include "platform/runtime/value.h"

namespace plat {

class Engine;
class SkeletonState;
class PhysicsBody;

// Instance handles: ids are never reused within a run, so a stale id resolves to nothing.
using InstId = std::int64_t;
constexpr InstId kNoInstance = -4;

struct AsyncEvent {
  std::string kind = "system";
  bool has_map = false;  // an answer may come without a map
  ValueMap map;
};

class Instance {
 public:
  Instance() = default;
  virtual ~Instance() = default;
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  static const ObjectType& static_type();
  virtual const ObjectType& type() const { return static_type(); }
  const std::string& object_name() const { return type().name; }
  bool is_a(const ObjectType& t) const { return type().is_a(t); }
  template <class T>
  bool is() const {
    return type().is_a(T::static_type());
  }

  InstId id() const { return id_; }
  bool alive() const { return alive_; }
  bool active() const { return active_; }

  // --- Handlers; each runs in the named phase of the frame. ---
  // Right after creation, inside the creating call.
  virtual void on_create() {}
  // Inside destroy(), before the instance leaves the game.
  virtual void on_destroy() {}
  // Begin step: after asynchronous answers, previous positions and physics.
  virtual void on_begin_step() {}
  // Timer phase: timer n (0-11) counted down to 0.
  virtual void on_timer(int n) { (void)n; }
  // Key phase, after timers: a key pressed this frame (back key: kKeyBack).
  virtual void on_key_press(int key) { (void)key; }
  // Step phase.
  virtual void on_step() {}
  // End step, after motion, paths and animation (camera followers).
  virtual void on_end_step() {}
  // Custom events 0-15, raised synchronously by user_event().
  virtual void on_user_event(int n) { (void)n; }
  // Drawing of the room, by depth (higher first).
  virtual void on_draw_begin() {}
  virtual void on_draw() { draw_self(); }
  virtual void on_draw_end() {}
  // Screen (GUI) layer, after the room.
  virtual void on_draw_gui() {}
  virtual void on_draw_gui_end() {}
  // Room change: end on the old room's instances, start once the new room is built.
  virtual void on_room_start() {}
  virtual void on_room_end() {}
  // Animation phase: the image's animation passed its end (sprites and skeletons).
  virtual void on_animation_end() {}
  // Animation phase, before the animation end: the skeleton passed an event key.
  virtual void on_skeleton_event(const std::string& name) { (void)name; }
  // Path phase: the followed path was reached at its end.
  virtual void on_path_end() {}
  // Asynchronous answers of services, at the start of the frame.
  virtual void on_async(const AsyncEvent& ev) { (void)ev; }
  // Physics phase, after the frame's steps: a fixture of this instance touched one of
  // `other`'s (once per frame per pair). `other` may already be destroyed: read it only.
  virtual void on_collision(Instance& other) { (void)other; }

  // Draws the instance's image at its position with its scale, angle, blend and alpha.
  void draw_self();

  // Raises custom event n on this instance.
  void user_event(int n) { on_user_event(n); }

  // --- Built-in state ---
  double x = 0, y = 0;
  double xstart = 0, ystart = 0;
  double xprevious = 0, yprevious = 0;
  double depth = 0;  // higher draws first (further back)
  bool visible = true;
  bool persistent = false;
  int sprite_index = -1;  // image handle (sprite or skeleton); -1 none
  int mask_index = -1;    // collision mask image; -1 uses sprite_index
  double image_index = 0;  // frame
  double image_speed = 1;  // frames advanced per frame
  double image_xscale = 1, image_yscale = 1;
  double image_angle = 0;        // degrees counter-clockwise
  int image_blend = 0xFFFFFF;    // multiply colour, red in the low byte
  double image_alpha = 1;        // stored as written, clamped when drawn
  // Built-in motion (px per frame, degrees): friction, gravity, then the move.
  double speed = 0, direction = 0, gravity = 0, gravity_direction = 270, friction = 0;
  void set_hspeed(double h);
  void set_vspeed(double v);
  double hspeed() const;
  double vspeed() const;

  // The skeleton's animation state while sprite_index is a skeleton (platform/skeleton).
  std::shared_ptr<SkeletonState> skeleton;
  // The instance's body in the room's physics world (platform/physics); released with it.
  std::shared_ptr<PhysicsBody> physics_body;

  // Twelve timers counted in frames; -1 is off.
  std::array<int, 12> alarm{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

 private:
  friend class Engine;
  InstId id_ = kNoInstance;
  std::uint64_t order_ = 0;  // place in instance order
  bool alive_ = true;
  bool active_ = true;
};

}  // namespace plat
