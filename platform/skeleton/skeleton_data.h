#pragma once
// A skeleton as read from our JSON format (docs/skeleton-format.md): bones, slots, skins of
// attachments and named animations, with the atlas image beside the file. One SkeletonData
// is shared by every instance that shows it; per-instance state lives in SkeletonState.
//
// Units: skeleton pixels with the root at (0, 0), y down; angles in degrees
// counter-clockwise; animation times in frames (1 frame = 1/60 s at speed 1).
// Colours are R + 256 G + 65536 B; alpha 0..1.
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/graphics.h"

namespace plat {

struct BoneData {
  std::string name;
  int parent = -1;  // index of an earlier bone; -1 for a root
  double x = 0, y = 0, rotation = 0, scale_x = 1, scale_y = 1;  // local setup pose
};

struct SlotData {
  std::string name;
  int bone = 0;
  Colour colour = kWhite;
  double alpha = 1;
  std::string attachment;  // setup attachment name; "" shows nothing
};

// A rectangle of the atlas image, pixels.
struct AtlasRegion {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;
};

enum class AttachmentKind { Region, BoundingBox };

struct AttachmentData {
  AttachmentKind kind = AttachmentKind::Region;
  // Region: a quad of width x height centred on (x, y) in bone space, turned and scaled.
  int region = -1;
  double x = 0, y = 0, rotation = 0, scale_x = 1, scale_y = 1, width = 0, height = 0;
  // Bounding box: polygon x0, y0, x1, y1, ... in bone space.
  std::vector<double> vertices;
};

struct SkinData {
  std::string name;
  // Per slot index: attachment name to attachment.
  std::vector<std::vector<std::pair<std::string, AttachmentData>>> slots;
  const AttachmentData* find(int slot, const std::string& name) const;
};

struct Key1 {
  double frame, v;
};
struct Key2 {
  double frame, a, b;
};
struct ColourKey {
  double frame;
  Colour colour;
  double alpha;
};
struct AttachmentKey {
  double frame;
  std::string name;  // "" hides the slot's attachment
};
struct EventKey {
  double frame;
  std::string name;
};

// Keys sorted by frame; values between keys are interpolated linearly.
// Translate adds to the setup x/y, rotate adds to the setup rotation, scale multiplies.
struct BoneTimeline {
  int bone = 0;
  std::vector<Key2> translate;
  std::vector<Key1> rotate;
  std::vector<Key2> scale;
};
struct SlotTimeline {
  int slot = 0;
  std::vector<ColourKey> colour;        // interpolated
  std::vector<AttachmentKey> attachment;  // stepped
};

struct AnimationData {
  std::string name;
  int frames = 1;  // length; the time runs over [0, frames)
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  std::vector<EventKey> events;
};

struct Bounds {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

struct SkeletonData {
  std::string name;
  std::string atlas_path;  // the atlas PNG, beside the JSON
  int atlas_w = 0, atlas_h = 0;
  std::vector<AtlasRegion> regions;
  std::vector<BoneData> bones;  // parents before children
  std::vector<SlotData> slots;  // in draw order, back to front
  std::vector<SkinData> skins;  // skins[0] is "default"
  std::vector<AnimationData> animations;
  std::string default_animation;  // "" for none
  Bounds setup_bounds;  // region attachments in the setup pose
  Bounds box_bounds;    // bounding boxes over every animation's frames; setup_bounds when there is none

  int find_bone(const std::string& n) const;
  int find_slot(const std::string& n) const;
  int find_skin(const std::string& n) const;
  const AnimationData* find_animation(const std::string& n) const;
};

struct SkeletonLoad {
  std::shared_ptr<const SkeletonData> data;  // null on failure
  std::string error;                         // why it failed
};

// Reads a skeleton from JSON text; its atlas image is looked up in `dir`.
SkeletonLoad load_skeleton_json(const std::string& text, const std::string& dir);
// Reads the file; a missing or unreadable file is a failure like any other.
SkeletonLoad load_skeleton_file(const std::string& path);

}  // namespace plat
