#pragma once
// One instance's use of a skeleton: the animations on track 0 and on tracks 1-6, the
// skin, slot colours, hidden slots, attachments set from run-time images and bone
// overrides, and the pose computed from them.
//
// Track 0 loops; passing its end (playing forwards) reports an end event with the
// animation's name, the animation still current. Tracks 1-6 play once over track 0 and
// hold their last pose. Slot colours, hidden slots, image attachments and bone overrides
// set here survive changes of animation and skin.
//
// Units: frames (1 frame = 1/60 s of animation time at speed 1), skeleton pixels (y down),
// degrees counter-clockwise; room units once placed. Unknown names change nothing.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/skeleton/skeleton_data.h"

namespace plat {

// Where and how a skeleton is shown: the skeleton point (origin_x, origin_y) lands on
// (x, y), then scale (negative mirrors) and angle about that point.
struct Placement {
  double x = 0, y = 0;
  double xscale = 1, yscale = 1;
  double angle = 0;
  double origin_x = 0, origin_y = 0;  // skeleton pixels
  Colour colour = kWhite;
  double alpha = 1;  // clamped to 0..1 when drawn
};

// A picture made at run time and put into a slot: its rectangle, its origin at the
// slot's bone, turned and scaled there, tinted.
struct ImageAttachment {
  std::string name;
  int image = -1;
  int width = 0, height = 0;       // image pixels
  double xorig = 0, yorig = 0;     // image pixels
  double xscale = 1, yscale = 1;
  double rotation = 0;
  Colour colour = kWhite;
  double alpha = 1;
  UvBox uv;  // the image's place in its texture
};

// One textured quad: corners top-left, top-right, bottom-right, bottom-left.
struct DrawItem {
  int image = -1;  // the atlas image or a run-time image
  std::array<float, 4> x{}, y{}, u{}, v{};
  Colour colour = kWhite;
  float alpha = 1;
};

struct SkeletonEvent {
  bool end = false;  // track 0 passed its end; `name` is the animation's
  std::string name;
};

// A bone after the pose update, in room units when placed.
struct BoneWorld {
  double x = 0, y = 0;
  double angle = 0;  // of the bone's x axis
  double scale_x = 1, scale_y = 1;
};

struct BoneLocal {
  double x = 0, y = 0, rotation = 0, scale_x = 1, scale_y = 1;
};

// Bounding boxes of the pose in room units, and their axis-aligned box.
struct HitBox {
  std::vector<std::vector<double>> polygons;  // x0, y0, x1, y1, ...
  Bounds box;
  bool contains(double px, double py) const;
};

class SkeletonState {
 public:
  static constexpr int kTracks = 7;  // 0 and 1-6

  // Starts in the setup pose with the default animation (if any) on track 0, frame 0.
  SkeletonState(std::shared_ptr<const SkeletonData> data, int image = -1);

  const SkeletonData& data() const { return *data_; }
  int image() const { return image_; }

  // --- Animation ---
  // Track 0, from frame 0; mixed from the last animation over mix() frames.
  bool set_animation(const std::string& name);
  std::string animation() const { return track_name(0); }
  // Tracks 1-6, from frame 0, played once and held.
  bool set_track(int track, const std::string& name);
  void clear_track(int track);
  std::string track_name(int track) const;
  double track_frame(int track) const;
  // Frame on track 0.
  double frame() const { return track_frame(0); }
  void set_frame(double frame);
  // Length in frames of a named animation; 0 when there is none.
  int frame_count(const std::string& name) const;
  // Frames over which a change of animation on track 0 blends the bones.
  void set_mix(double frames) { mix_ = frames > 0 ? frames : 0; }
  double mix() const { return mix_; }

  // Moves every track on by `step` frames (the speed: 0 holds, negative plays backwards)
  // and returns the events passed, in order; the end comes last.
  std::vector<SkeletonEvent> advance(double step);

  // --- Look ---
  bool set_skin(const std::string& name);
  std::string skin() const;
  std::vector<std::string> slot_names() const;
  // The colour multiplies the slot's own (animated) colour, as does the alpha.
  bool set_slot_colour(const std::string& slot, Colour c, double alpha);
  // What was set, or the slot's animated colour when nothing was.
  std::optional<std::pair<Colour, double>> slot_colour(const std::string& slot) const;
  bool set_slot_hidden(const std::string& slot, bool hidden);
  // Shown in place of whatever the animation or skin puts into the slot.
  bool set_slot_image(const std::string& slot, const ImageAttachment& a);
  bool clear_slot_image(const std::string& slot);
  // The image set into the slot; nullptr when none is (or there is no such slot).
  const ImageAttachment* slot_image(const std::string& slot) const;

  // --- Bones ---
  // The local x or y stays set over the animation.
  bool set_bone_x(const std::string& bone, double x);
  bool set_bone_y(const std::string& bone, double y);
  std::optional<BoneLocal> bone_local(const std::string& bone) const;
  std::optional<BoneWorld> bone_world(const std::string& bone, const Placement& at) const;

  // --- Pose, drawing, hits ---
  // Brings the pose up to date (done on demand by every reader).
  void update_pose() const;
  // Appends the pose's quads in room units.
  void draw_list(const Placement& at, int atlas_image, UvBox atlas_uv, std::vector<DrawItem>& out) const;
  HitBox hit_box(const Placement& at) const;
  // Region attachments of the current pose, skeleton pixels.
  Bounds region_bounds() const;
  // Bounding boxes of the current pose, skeleton pixels (empty when there is none).
  Bounds bbox_bounds() const;

 private:
  struct Track {
    const AnimationData* anim = nullptr;
    double time = 0;
    bool fresh = true;  // nothing played yet from `time`
  };
  struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + b y + tx, y' = c x + d y + ty
    void apply(double x, double y, double& ox, double& oy) const {
      ox = a * x + b * y + tx;
      oy = c * x + d * y + ty;
    }
  };
  struct SlotLook {
    Colour colour = kWhite;  // set by code
    double alpha = 1;
    bool coloured = false;
    bool hidden = false;
    std::optional<ImageAttachment> image;
  };

  void apply_animation(const AnimationData& a, double time) const;
  void setup_pose() const;
  const AttachmentData* attachment(int slot) const;
  static Affine placement_affine(const Placement& at);
  void mark() { dirty_ = true; }

  std::shared_ptr<const SkeletonData> data_;
  int image_;
  std::array<Track, kTracks> tracks_;
  Track mix_from_;
  double mix_ = 0, mixed_ = 0;  // mix length and frames mixed so far
  int skin_ = 0;
  std::vector<SlotLook> looks_;
  std::vector<std::optional<double>> bone_x_, bone_y_;

  // The pose, computed on demand.
  mutable bool dirty_ = true;
  mutable std::vector<BoneLocal> local_;
  mutable std::vector<Affine> world_;
  mutable std::vector<Colour> slot_colour_;
  mutable std::vector<double> slot_alpha_;
  mutable std::vector<const std::string*> slot_attachment_;
};

}  // namespace plat
