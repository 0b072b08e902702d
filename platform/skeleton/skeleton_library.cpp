/*
 * Turns skeleton files into runtime images and keeps, per image id, the shared skeleton data and
 * the id of its atlas image. Loading adds an entry to that map; deleting the image comes back
 * through released(), which drops the entry and then the atlas. Calls for an instance look its
 * sprite_index up in the map, and state() makes a SkeletonState or replaces one that belongs to
 * another image. Drawing turns a state into quads and then into textured triangle batches, through
 * two scratch vectors refilled by each draw.
 */
#include "platform/skeleton/skeleton_library.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/files/files.h"
#include "platform/files/json_file.h"

#include "platform/runtime/engine.h"

namespace plat {

// Both failures return before add_image, so a failed load leaves no skeleton image and no map
// entry behind.
int SkeletonLibrary::load(Graphics& g, const std::string& path, const std::string& name, bool builtin) {
  error_.clear();
  SkeletonLoad loaded = load_skeleton_file(path);
  if (!loaded.data) {
    error_ = loaded.error;
    return -1;
  }
  const SkeletonData& d = *loaded.data;
  int atlas = g.load_image(d.atlas_path, 1, false, true, 0, 0);
  if (atlas == g.gear() || !g.image_exists(atlas)) {
    error_ = path + ": the atlas \"" + d.atlas_path + "\" cannot be read";
    return -1;
  }
  const Bounds& b = d.setup_bounds;
  ImageInfo info;
  info.name = name.empty() ? path : name;
  info.kind = ImageKind::Skeleton;
  // Rounded up so that a part pixel still counts: bounds from -20 to 20.3 give a width of 41.
  // Empty bounds give 1 x 1.
  info.width = std::max(1, static_cast<int>(std::ceil(b.x1 - b.x0)));
  info.height = std::max(1, static_cast<int>(std::ceil(b.y1 - b.y0)));
  // The root is at (0, 0), so its place in the image is the distance from the top left of the
  // bounds: x0 = -20 puts the origin at 20.
  info.xorig = -b.x0;
  info.yorig = -b.y0;
  info.bounds = MaskBounds::Manual;
  const Bounds& m = d.box_bounds;
  // Boxes are moved into image pixels. The far edges name the last pixel covered, hence the -1:
  // with b.x0 = -20, a box from -20 to 12 becomes 0 to 31.
  info.manual = {static_cast<int>(std::floor(m.x0 - b.x0)), static_cast<int>(std::floor(m.y0 - b.y0)),
                 static_cast<int>(std::ceil(m.x1 - b.x0)) - 1, static_cast<int>(std::ceil(m.y1 - b.y0)) - 1};
  info.builtin = builtin;
  info.path = path;
  info.pixels_loaded = true;  // the shape is the mask rectangle
  int image = g.add_image(std::move(info));
  entries_[image] = {std::move(loaded.data), atlas};
  return image;
}

// An unusable index ends the call with one message; a bad entry only adds its own message and the
// loop goes on.
std::vector<std::string> SkeletonLibrary::load_builtins(Graphics& g, const std::string& asset_dir) {
  const std::string index = asset_dir + "/skeletons.json";
  std::string why;
  std::optional<nlohmann::json> read;
  if (auto text = file_read(index, &why, kMaxJsonBytes)) read = json_parse_sorted(*text, &why);
  if (!read || !read->is_object() || !read->contains("skeletons") || !(*read)["skeletons"].is_object()) {
    return {index + ": missing or not an index of skeletons" + (why.empty() ? "" : " (" + why + ")")};
  }
  const nlohmann::json& doc = *read;
  std::vector<std::string> failed;
  for (const auto& [name, entry] : doc["skeletons"].items()) {
    const std::string file = entry.is_object() && entry.contains("file") && entry["file"].is_string()
                                 ? entry["file"].get<std::string>()
                                 : std::string();
    // The test for ".." looks at the whole string, so a name such as "a..b.json" is refused as
    // well.
    if (file.empty() || file.front() == '/' || file.find("..") != std::string::npos) {
      failed.push_back(index + ": \"" + name + "\" names no file inside the asset dir");
    } else if (load(g, asset_dir + "/" + file, name, true) < 0) {
      failed.push_back(error_);
    }
  }
  // The messages are in the returned list by now; error() must not keep reporting the last of
  // them.
  error_.clear();
  return failed;
}

std::shared_ptr<const SkeletonData> SkeletonLibrary::data(int image) const {
  auto it = entries_.find(image);
  return it == entries_.end() ? nullptr : it->second.data;
}

void SkeletonLibrary::unload(Graphics& g, int image) {
  if (is_skeleton(image)) g.delete_image(image);  // comes back through released()
}

// The atlas id is copied out because erase ends the iterator. The entry goes before the atlas is
// deleted, so a nested call for the atlas finds nothing to do unless that id is itself a skeleton.
void SkeletonLibrary::released(Graphics& g, int image) {
  auto it = entries_.find(image);
  if (it == entries_.end()) return;
  const int atlas = it->second.atlas;
  entries_.erase(it);
  g.delete_image(atlas);
}

// A change of sprite_index to another skeleton makes a fresh state, so skin, slot looks, bone
// overrides and tracks of the old one are not carried over.
SkeletonState* SkeletonLibrary::state(Instance& inst) {
  auto it = entries_.find(inst.sprite_index);
  if (it == entries_.end()) return nullptr;
  if (!inst.skeleton || inst.skeleton->image() != inst.sprite_index) {
    inst.skeleton = std::make_shared<SkeletonState>(it->second.data, inst.sprite_index);
  }
  return inst.skeleton.get();
}

Placement SkeletonLibrary::placement(const Graphics& g, const Instance& inst) const {
  Placement p;
  p.x = inst.x;
  p.y = inst.y;
  p.xscale = inst.image_xscale;
  p.yscale = inst.image_yscale;
  p.angle = inst.image_angle;
  p.colour = inst.image_blend;
  p.alpha = inst.image_alpha;
  auto it = entries_.find(inst.sprite_index);
  const ImageInfo* info = g.image_info(inst.sprite_index);
  if (it != entries_.end() && info) {
    // Right after load the two terms cancel (-20 + 20 = 0) and the root sits on the instance's
    // position. With the image origin moved to 30 the result is 10, so skeleton x = 10 sits there
    // instead.
    p.origin_x = it->second.data->setup_bounds.x0 + info->xorig;
    p.origin_y = it->second.data->setup_bounds.y0 + info->yorig;
  }
  return p;
}

bool SkeletonLibrary::advance(Instance& inst) {
  if (!state(inst)) return false;
  // A handler may change the instance's image; this state lives until the loop is done.
  std::shared_ptr<SkeletonState> s = inst.skeleton;
  bool ended = false;
  for (const SkeletonEvent& e : s->advance(inst.image_speed)) {
    // An earlier handler may have ended the instance; the remaining events are then dropped and no
    // end is reported.
    if (!inst.alive()) return false;
    if (e.end) {
      ended = true;
    } else {
      inst.on_skeleton_event(e.name);
    }
  }
  return ended && inst.alive();
}

void SkeletonLibrary::stop_on_frame(Instance& inst, double frame) {
  SkeletonState* s = state(inst);
  if (!s) return;
  // With speed 0 the state's advance() returns at once, so the frame holds and no events fire.
  inst.image_speed = 0;
  s->set_frame(frame);
}

void SkeletonLibrary::draw_list(const Graphics& g, const SkeletonState& s, const Placement& at,
                                std::vector<DrawItem>& out) const {
  auto it = entries_.find(s.image());
  int atlas = it == entries_.end() ? -1 : it->second.atlas;
  s.draw_list(at, atlas, atlas >= 0 ? g.image_uv(atlas, 0) : UvBox{}, out);
}

void SkeletonLibrary::draw_state(Graphics& g, const SkeletonState& s, const Placement& at) {
  items_.clear();
  draw_list(g, s, at, items_);
  // One call per run of quads on the same image.
  for (size_t i = 0; i < items_.size();) {
    // Only neighbours are joined, because slot order is draw order: images 5, 5, 9, 5 take three
    // calls.
    const int image = items_[i].image;
    vertices_.clear();
    for (; i < items_.size() && items_[i].image == image; ++i) {
      const DrawItem& q = items_[i];
      // Corners run TL, TR, BR, BL; the two triangles share the diagonal from 0 to 2.
      for (int k : {0, 1, 2, 0, 2, 3}) vertices_.push_back({q.x[k], q.y[k], q.colour, q.alpha, q.u[k], q.v[k]});
    }
    if (g.image_exists(image)) g.draw_primitive_textured(Prim::TriangleList, vertices_, image, 0);
  }
}

void SkeletonLibrary::draw(Graphics& g, const Instance& inst) {
  auto it = entries_.find(inst.sprite_index);
  if (it == entries_.end()) return;
  const Placement at = placement(g, inst);
  if (inst.skeleton && inst.skeleton->image() == inst.sprite_index) {
    draw_state(g, *inst.skeleton, at);
  } else {
    // The instance is const here, so a missing state is replaced by a temporary one that is not
    // stored.
    draw_state(g, SkeletonState(it->second.data, inst.sprite_index), at);
  }
}

void SkeletonLibrary::draw_frozen(Graphics& g, const Instance& inst, const std::string& animation, double frame,
                                  const Placement& at) {
  auto it = entries_.find(inst.sprite_index);
  if (it == entries_.end()) return;
  SkeletonState s = inst.skeleton && inst.skeleton->image() == inst.sprite_index
                        ? *inst.skeleton
                        : SkeletonState(it->second.data, inst.sprite_index);
  // Works on a copy, so the instance's own playback is untouched. The mix must be 0 before
  // set_animation, which would otherwise start a blend from the old animation.
  s.set_mix(0);
  if (s.set_animation(animation)) {
    // Higher tracks are applied over track 0 and would change the frozen pose.
    for (int t = 1; t < SkeletonState::kTracks; ++t) s.clear_track(t);
    s.set_frame(frame);
  }
  draw_state(g, s, at);
}

ImageAttachment SkeletonLibrary::image_attachment(const Graphics& g, const std::string& name, int image,
                                                  double xorig, double yorig, double xscale, double yscale,
                                                  double rotation, Colour c, double alpha) {
  ImageAttachment a;
  a.name = name;
  a.image = image;
  a.width = g.image_width(image);
  a.height = g.image_height(image);
  a.xorig = xorig;
  a.yorig = yorig;
  a.xscale = xscale;
  a.yscale = yscale;
  a.rotation = rotation;
  a.colour = c;
  a.alpha = alpha;
  if (g.image_exists(image)) a.uv = g.image_uv(image, 0);
  return a;
}

std::optional<BoneWorld> SkeletonLibrary::bone_world(const Graphics& g, Instance& inst, const std::string& bone) {
  SkeletonState* s = state(inst);
  if (!s) return std::nullopt;
  return s->bone_world(bone, placement(g, inst));
}

HitBox SkeletonLibrary::hit_box(const Graphics& g, Instance& inst) {
  SkeletonState* s = state(inst);
  if (!s) return {};
  return s->hit_box(placement(g, inst));
}

SkeletonLibrary& skeletons() { return eng().global<SkeletonLibrary>(); }

}  // namespace plat
