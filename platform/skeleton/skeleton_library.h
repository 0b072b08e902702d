#pragma once
// Skeletons as an image kind of the runtime: loads skeleton files into images of kind
// Skeleton, keeps their data, makes each instance's SkeletonState, and does what a
// Graphics backend must do for skeleton images:
//
//   bool advance_animation(Instance& i) override {
//     if (skeletons().is_skeleton(i.sprite_index)) return skeletons().advance(i);
//     return Graphics::advance_animation(i);
//   }
//   void draw_instance(const Instance& i) override {
//     if (skeletons().is_skeleton(i.sprite_index)) return skeletons().draw(*this, i);
//     ...
//   }
//
// Drawing goes through draw_primitive_textured, so the current shader and render target apply.
// A skeleton image's size is its setup pose's bounds and its origin the root bone's place
// in them (set_image_origin moves it); its mask is the bounding boxes of every animation,
// one rectangle for all frames (MaskBounds::Manual).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/graphics.h"
#include "platform/runtime/instance.h"
#include "platform/skeleton/skeleton_state.h"

namespace plat {

class SkeletonLibrary : public SkeletonDriver {
 public:
  // The new image, or -1 when the file is missing, malformed or names a missing atlas
  // (error() says why; the caller shows the placeholder).
  int load(Graphics& g, const std::string& path, const std::string& name = "", bool builtin = false);
  const std::string& error() const { return error_; }
  // Loads every built-in skeleton of the asset index "<asset_dir>/skeletons.json" under its
  // name; returns the failures' messages (none when all loaded).
  std::vector<std::string> load_builtins(Graphics& g, const std::string& asset_dir);

  bool is_skeleton(int image) const { return entries_.count(image) != 0; }
  std::shared_ptr<const SkeletonData> data(int image) const;
  // Deletes a skeleton image and its atlas (a backend may call it from image_deleted).
  void unload(Graphics& g, int image);

  // The instance's state, made with the default animation at frame 0 when its image
  // became this skeleton; nullptr while sprite_index is not a skeleton.
  SkeletonState* state(Instance& inst);
  // Where the instance shows its skeleton: position, scale, angle, blend, alpha, origin.
  Placement placement(const Graphics& g, const Instance& inst) const;

  // Animation phase: track 0 (and tracks 1-6) move on by image_speed frames; skeleton events
  // go to on_skeleton_event at once. True when track 0 passed its end (the end event).
  bool advance(Instance& inst) override;
  // Holds track 0 on the frame (image_speed 0); nothing for an instance without a skeleton.
  void stop_on_frame(Instance& inst, double frame);

  // The instance with its state (the setup pose and default animation when it has none yet).
  void draw(Graphics& g, const Instance& inst) override;
  void released(Graphics& g, int image) override;
  // Frozen on a frame of a named animation, with the instance's skin, slot colours and
  // attachments; an unknown animation draws the current pose.
  void draw_frozen(Graphics& g, const Instance& inst, const std::string& animation, double frame,
                   const Placement& at);
  // Any state of this image, placed at will.
  void draw_state(Graphics& g, const SkeletonState& s, const Placement& at);
  void draw_list(const Graphics& g, const SkeletonState& s, const Placement& at, std::vector<DrawItem>& out) const;

  // An attachment of the whole of a run-time image (frame 0), for SkeletonState::set_slot_image.
  static ImageAttachment image_attachment(const Graphics& g, const std::string& name, int image, double xorig,
                                          double yorig, double xscale = 1, double yscale = 1, double rotation = 0,
                                          Colour c = kWhite, double alpha = 1);

  // Bone and hit box in room units, after the pose is updated for this frame.
  std::optional<BoneWorld> bone_world(const Graphics& g, Instance& inst, const std::string& bone);
  HitBox hit_box(const Graphics& g, Instance& inst);

 private:
  struct Entry {
    std::shared_ptr<const SkeletonData> data;
    int atlas = -1;
  };
  std::map<int, Entry> entries_;
  std::string error_;
  std::vector<DrawItem> items_;   // reused between draws
  std::vector<Vertex> vertices_;
};

// The running engine's library.
SkeletonLibrary& skeletons();

}  // namespace plat
