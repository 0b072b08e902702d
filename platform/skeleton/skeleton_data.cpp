/*
 * Turns a skeleton's JSON text into a checked SkeletonData, or into an error text that names the
 * place at fault. load_skeleton_file() reads the file and finds its folder; load_skeleton_json()
 * parses the text and runs the readers in a fixed order, each looking up names that earlier ones
 * stored. A failed check throws Bad, which ends the load. measure() then poses the finished
 * skeleton to record its bounds. Bone, slot and region names become indexes into the vectors, so
 * the order of those must not change afterwards.
 */
#include "platform/skeleton/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/files/files.h"
#include "platform/files/json_file.h"
#include <sstream>
#include <stdexcept>

#include "platform/skeleton/skeleton_state.h"

namespace plat {

namespace {

using nlohmann::json;

// Thrown by fail() and caught in load_skeleton_json(), so the readers need no error returns and a
// half-built skeleton is never handed out.
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw Bad(where + ": " + what); }

const json& member(const json& o, const std::string& where, const char* key) {
  if (!o.is_object() || !o.contains(key)) fail(where, std::string("\"") + key + "\" is missing");
  return o[key];
}

// Missing and wrong are treated apart: a missing key gives the fallback, while a value of another
// type or a non-finite number ends the load. contains() is false for a value that is not an
// object, so that case gives the fallback too.
double number(const json& o, const std::string& where, const char* key, double fallback) {
  if (!o.contains(key)) return fallback;
  const json& v = o[key];
  if (!v.is_number()) fail(where, std::string("\"") + key + "\" must be a number");
  double d = v.get<double>();
  if (!std::isfinite(d)) fail(where, std::string("\"") + key + "\" must be finite");
  return d;
}

std::string text(const json& o, const std::string& where, const char* key, const std::string& fallback) {
  if (!o.contains(key)) return fallback;
  if (!o[key].is_string()) fail(where, std::string("\"") + key + "\" must be a text");
  return o[key].get<std::string>();
}

const json& array(const json& o, const std::string& where, const char* key) {
  // The empty list is static because a reference is returned; a local one would be gone before the
  // caller's loop.
  static const json none = json::array();
  if (!o.contains(key)) return none;
  if (!o[key].is_array()) fail(where, std::string("\"") + key + "\" must be a list");
  return o[key];
}

const json& object(const json& o, const std::string& where, const char* key) {
  static const json none = json::object();
  if (!o.contains(key)) return none;
  if (!o[key].is_object()) fail(where, std::string("\"") + key + "\" must be an object");
  return o[key];
}

// "#RRGGBB" to R + 256 G + 65536 B.
Colour colour(const json& o, const std::string& where, const char* key) {
  if (!o.contains(key)) return kWhite;
  const json& v = o[key];
  std::string s = v.is_string() ? v.get<std::string>() : std::string();
  // Reads two digits at i and i + 1, so the length test below must pass before it is called. "FF"
  // goes 15, then 15 * 16 + 15 = 255.
  auto hex = [&](size_t i) {
    int out = 0;
    for (size_t k = i; k < i + 2; ++k) {
      char c = s[k];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) fail(where, std::string("\"") + key + "\" must be \"#RRGGBB\"");
      out = out * 16 + d;
    }
    return out;
  };
  if (s.size() != 7 || s[0] != '#') fail(where, std::string("\"") + key + "\" must be \"#RRGGBB\"");
  // "#FF8000" gives 255 + 256 * 128 + 65536 * 0 = 33023; red sits in the lowest byte, the reverse
  // of the text's order.
  return hex(1) + 256 * hex(3) + 65536 * hex(5);
}

double alpha(const json& o, const std::string& where) {
  double a = number(o, where, "alpha", 1);
  if (a < 0 || a > 1) fail(where, "\"alpha\" must be from 0 to 1");
  return a;
}

// A plain file name in the skeleton's folder; the file may come from a download.
bool plain_file_name(const std::string& n) {
  // A NUL is refused because C file functions stop at it and would open a shorter name than the
  // one tested here.
  return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos &&
         n.find('\\') == std::string::npos && n.find('\0') == std::string::npos;
}

// Takes the size from the first 24 bytes without decoding the image: 8 of signature, 4 of chunk
// length, "IHDR", then width at 16 and height at 20, most significant byte first. Bytes 0, 0, 2, 0
// give 2 << 8 = 512. The unsigned pointer keeps bytes above 127 from turning negative.
bool png_size(const std::string& path, int& w, int& h) {
  std::string why;
  auto head = file_read_head(path, 24, &why);
  if (!head || head->size() < 24) return false;
  const auto* b = reinterpret_cast<const unsigned char*>(head->data());
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(sig, sig + 8, b) || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
  auto be = [&](int o) { return (b[o] << 24) | (b[o + 1] << 16) | (b[o + 2] << 8) | b[o + 3]; };
  w = be(16);
  h = be(20);
  return w > 0 && h > 0;
}

// Stable, so keys on the same frame keep the order the file gives them.
template <class K>
void sort_keys(std::vector<K>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.frame < b.frame; });
}

// The upper end is included: with 30 frames a key may sit at 30. Fractions pass, and a key without
// "frame" sits at 0.
double key_frame(const json& k, const std::string& where, int frames) {
  if (!k.is_object()) fail(where, "a key is an object");
  double f = number(k, where, "frame", 0);
  if (f < 0 || f > frames) fail(where, "\"frame\" must lie from 0 to the animation's frames");
  return f;
}

void read_atlas(const json& doc, const std::string& dir, SkeletonData& d) {
  const std::string where = "atlas";
  const json& atlas = member(doc, where, "atlas");
  std::string image = text(atlas, where, "image", "");
  if (!plain_file_name(image)) fail(where, "\"image\" must be a file name beside the skeleton");
  d.atlas_path = dir.empty() ? image : dir + "/" + image;
  if (!png_size(d.atlas_path, d.atlas_w, d.atlas_h)) fail(where, "the image \"" + d.atlas_path + "\" is missing or not a PNG");
  for (const auto& [name, r] : object(atlas, where, "regions").items()) {
    std::string w = where + " region \"" + name + "\"";
    if (!r.is_array() || r.size() != 4 || !std::all_of(r.begin(), r.end(), [](const json& v) { return v.is_number_integer(); }))
      fail(w, "a region is [x, y, width, height] in whole pixels");
    AtlasRegion reg{name, r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()};
    // A region may touch the edge: x 448 with width 64 fits a 512 pixel atlas exactly.
    if (reg.x < 0 || reg.y < 0 || reg.w < 1 || reg.h < 1 || reg.x + reg.w > d.atlas_w || reg.y + reg.h > d.atlas_h)
      fail(w, "lies outside the atlas image");
    d.regions.push_back(reg);
  }
}

void read_bones(const json& doc, SkeletonData& d) {
  for (const json& b : array(doc, "skeleton", "bones")) {
    std::string where = "bones[" + std::to_string(d.bones.size()) + "]";
    BoneData bone;
    bone.name = text(b, where, "name", "");
    if (bone.name.empty()) fail(where, "a bone needs a \"name\"");
    where += " \"" + bone.name + "\"";
    if (d.find_bone(bone.name) >= 0) fail(where, "named twice");
    std::string parent = text(b, where, "parent", "");
    if (!parent.empty()) {
      // A parent must already be in d.bones, so each parent's index is lower than its child's and
      // no cycle can form. A forward or self reference fails here.
      bone.parent = d.find_bone(parent);
      if (bone.parent < 0) fail(where, "parent \"" + parent + "\" is not an earlier bone");
    }
    bone.x = number(b, where, "x", 0);
    bone.y = number(b, where, "y", 0);
    bone.rotation = number(b, where, "rotation", 0);
    bone.scale_x = number(b, where, "scale_x", 1);
    bone.scale_y = number(b, where, "scale_y", 1);
    d.bones.push_back(bone);
  }
  if (d.bones.empty()) fail("bones", "a skeleton needs at least one bone");
}

void read_slots(const json& doc, SkeletonData& d) {
  for (const json& s : array(doc, "skeleton", "slots")) {
    std::string where = "slots[" + std::to_string(d.slots.size()) + "]";
    SlotData slot;
    slot.name = text(s, where, "name", "");
    if (slot.name.empty()) fail(where, "a slot needs a \"name\"");
    where += " \"" + slot.name + "\"";
    if (d.find_slot(slot.name) >= 0) fail(where, "named twice");
    std::string bone = text(s, where, "bone", "");
    slot.bone = d.find_bone(bone);
    if (slot.bone < 0) fail(where, "bone \"" + bone + "\" does not exist");
    slot.colour = colour(s, where, "colour");
    slot.alpha = alpha(s, where);
    slot.attachment = text(s, where, "attachment", "");
    d.slots.push_back(slot);
  }
}

// A region attachment left bare takes the atlas region of its own name, at that region's pixel
// size. A bounding box returns early with its vertices alone; three points are 6 numbers, and an
// odd count would leave a point without its y.
AttachmentData read_attachment(const json& a, const std::string& where, const std::string& name,
                               const SkeletonData& d) {
  if (!a.is_object()) fail(where, "an attachment is an object");
  AttachmentData out;
  std::string type = text(a, where, "type", "region");
  if (type == "bbox") {
    out.kind = AttachmentKind::BoundingBox;
    for (const json& v : array(a, where, "vertices")) {
      if (!v.is_number()) fail(where, "\"vertices\" are numbers x0, y0, x1, y1, ...");
      out.vertices.push_back(v.get<double>());
    }
    if (out.vertices.size() < 6 || out.vertices.size() % 2) fail(where, "a bounding box needs three points or more");
    return out;
  }
  if (type != "region") fail(where, "\"type\" is \"region\" or \"bbox\"");
  std::string region = text(a, where, "region", name);
  auto it = std::find_if(d.regions.begin(), d.regions.end(), [&](const AtlasRegion& r) { return r.name == region; });
  if (it == d.regions.end()) fail(where, "region \"" + region + "\" is not in the atlas");
  out.region = static_cast<int>(it - d.regions.begin());
  out.x = number(a, where, "x", 0);
  out.y = number(a, where, "y", 0);
  out.rotation = number(a, where, "rotation", 0);
  out.scale_x = number(a, where, "scale_x", 1);
  out.scale_y = number(a, where, "scale_y", 1);
  out.width = number(a, where, "width", it->w);
  out.height = number(a, where, "height", it->h);
  return out;
}

void read_skins(const json& doc, SkeletonData& d) {
  const json& skins = object(doc, "skeleton", "skins");
  // Added before the file's skins, so index 0 is "default" even when the file has none. Each skin
  // gets one list per slot, filled or not, which is why the slots must be read first.
  d.skins.push_back({"default", std::vector<std::vector<std::pair<std::string, AttachmentData>>>(d.slots.size())});
  for (const auto& [skin_name, slots] : skins.items()) {
    std::string where = "skin \"" + skin_name + "\"";
    if (!slots.is_object()) fail(where, "a skin is an object of slots");
    SkinData* skin = &d.skins[0];
    if (skin_name != "default") {
      d.skins.push_back({skin_name, std::vector<std::vector<std::pair<std::string, AttachmentData>>>(d.slots.size())});
      // Taken after push_back(), which may move the skins and would leave an earlier pointer
      // dangling.
      skin = &d.skins.back();
    }
    for (const auto& [slot_name, atts] : slots.items()) {
      std::string w = where + " slot \"" + slot_name + "\"";
      int s = d.find_slot(slot_name);
      if (s < 0) fail(w, "no such slot");
      if (!atts.is_object()) fail(w, "a skin's slot is an object of attachments");
      for (const auto& [att_name, a] : atts.items()) {
        skin->slots[s].emplace_back(att_name, read_attachment(a, w + " attachment \"" + att_name + "\"", att_name, d));
      }
    }
  }
}

AnimationData read_animation(const std::string& name, const json& a, const SkeletonData& d) {
  std::string where = "animation \"" + name + "\"";
  if (!a.is_object()) fail(where, "an animation is an object");
  AnimationData out;
  out.name = name;
  const json& frames = member(a, where, "frames");
  // Read as long long so that a value beyond int is compared at full width before it is narrowed
  // below.
  if (!frames.is_number_integer() || frames.get<long long>() < 1 || frames.get<long long>() > 1000000)
    fail(where, "\"frames\" must be a whole number from 1");
  out.frames = frames.get<int>();
  for (const auto& [bone, tl] : object(a, where, "bones").items()) {
    std::string w = where + " bone \"" + bone + "\"";
    BoneTimeline t;
    t.bone = d.find_bone(bone);
    if (t.bone < 0) fail(w, "no such bone");
    if (!tl.is_object()) fail(w, "a bone timeline is an object");
    // Absent values are the neutral ones, 0 for a shift or angle and 1 for a scale, so a key may
    // name just the axis it changes.
    for (const json& k : array(tl, w, "translate"))
      t.translate.push_back({key_frame(k, w, out.frames), number(k, w, "x", 0), number(k, w, "y", 0)});
    for (const json& k : array(tl, w, "rotate"))
      t.rotate.push_back({key_frame(k, w, out.frames), number(k, w, "angle", 0)});
    for (const json& k : array(tl, w, "scale"))
      t.scale.push_back({key_frame(k, w, out.frames), number(k, w, "x", 1), number(k, w, "y", 1)});
    sort_keys(t.translate);
    sort_keys(t.rotate);
    sort_keys(t.scale);
    out.bones.push_back(std::move(t));
  }
  for (const auto& [slot, tl] : object(a, where, "slots").items()) {
    std::string w = where + " slot \"" + slot + "\"";
    SlotTimeline t;
    t.slot = d.find_slot(slot);
    if (t.slot < 0) fail(w, "no such slot");
    if (!tl.is_object()) fail(w, "a slot timeline is an object");
    for (const json& k : array(tl, w, "colour"))
      t.colour.push_back({key_frame(k, w, out.frames), colour(k, w, "colour"), alpha(k, w)});
    for (const json& k : array(tl, w, "attachment")) {
      double f = key_frame(k, w, out.frames);
      // An explicit null name and a missing one both give an empty name; any other value that is
      // not a text fails in text().
      std::string n = k.contains("name") && k["name"].is_null() ? std::string() : text(k, w, "name", "");
      t.attachment.push_back({f, n});
    }
    sort_keys(t.colour);
    sort_keys(t.attachment);
    out.slots.push_back(std::move(t));
  }
  for (const json& e : array(a, where, "events")) {
    std::string n = text(e, where + " event", "name", "");
    if (n.empty()) fail(where, "an event needs a \"name\"");
    out.events.push_back({key_frame(e, where + " event \"" + n + "\"", out.frames), n});
  }
  sort_keys(out.events);
  return out;
}

// An empty box adds nothing: taking min and max with its corners could stretch the result. Boxes
// 0, 0, 10, 10 and 5, -5, 20, 5 give 0, -5, 20, 10.
Bounds unite(const Bounds& a, const Bounds& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Runs last, since it poses the finished skeleton through SkeletonState. setup_bounds is taken
// before an animation is set, so it shows the setup pose. box_bounds joins the bounding boxes of
// that pose and of sampled animation frames, and falls back to setup_bounds when there are none.
void measure(std::shared_ptr<SkeletonData>& d, const std::string& default_animation) {
  SkeletonState s(d);
  d->setup_bounds = s.region_bounds();
  Bounds boxes = s.bbox_bounds();
  for (const AnimationData& a : d->animations) {
    s.set_animation(a.name);
    // Enough samples to find the reach of a bounding box without costing a long load.
    const int step = std::max(1, a.frames / 120);
    // 600 frames give a step of 5 and 120 samples; below 240 frames the step is 1 and every frame
    // is taken.
    for (int f = 0; f < a.frames; f += step) {
      s.set_frame(f);
      boxes = unite(boxes, s.bbox_bounds());
    }
  }
  d->box_bounds = boxes.empty() ? d->setup_bounds : boxes;
  d->default_animation = default_animation;
}

}  // namespace

// A slot outside the list, such as the -1 of a failed find_slot(), gives null. The pointer leads
// into the skin and holds while its lists are unchanged.
const AttachmentData* SkinData::find(int slot, const std::string& n) const {
  if (slot < 0 || slot >= static_cast<int>(slots.size())) return nullptr;
  for (const auto& [name, a] : slots[slot]) {
    if (name == n) return &a;
  }
  return nullptr;
}

int SkeletonData::find_bone(const std::string& n) const {
  for (size_t i = 0; i < bones.size(); ++i) {
    if (bones[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

int SkeletonData::find_slot(const std::string& n) const {
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

int SkeletonData::find_skin(const std::string& n) const {
  for (size_t i = 0; i < skins.size(); ++i) {
    if (skins[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

const AnimationData* SkeletonData::find_animation(const std::string& n) const {
  for (const AnimationData& a : animations) {
    if (a.name == n) return &a;
  }
  return nullptr;
}

SkeletonLoad load_skeleton_json(const std::string& text_in, const std::string& dir) {
  SkeletonLoad out;
  std::string error;
  std::optional<json> parsed = json_parse_sorted(text_in, &error);
  if (!parsed) {
    out.error = error;
    return out;
  }
  const json& doc = *parsed;
  try {
    if (!doc.is_object()) fail("skeleton", "the file must hold a JSON object");
    auto d = std::make_shared<SkeletonData>();
    d->name = text(doc, "skeleton", "name", "");
    // Slots look up bones, skins look up slots and regions, and animations look up bones and
    // slots, so moving a call up would make valid names fail.
    read_atlas(doc, dir, *d);
    read_bones(doc, *d);
    read_slots(doc, *d);
    read_skins(doc, *d);
    for (const auto& [name, a] : object(doc, "skeleton", "animations").items()) {
      d->animations.push_back(read_animation(name, a, *d));
    }
    std::string def = text(doc, "skeleton", "default_animation", "");
    if (!def.empty() && !d->find_animation(def)) fail("default_animation", "no animation \"" + def + "\"");
    measure(d, def);
    // Set last, so `data` stays null when a catch below fills `error`.
    out.data = std::move(d);
  } catch (const Bad& e) {
    out.error = e.what();
  } catch (const json::exception& e) {
    out.error = e.what();
  }
  return out;
}

SkeletonLoad load_skeleton_file(const std::string& path) {
  std::string why;
  std::optional<std::string> text = file_read(path, &why, kMaxJsonBytes);
  if (!text) return {nullptr, path + ": cannot be read" + (why.empty() ? "" : " (it " + why + ")")};
  std::string dir;
  // "a/b.json" gives "a", "b.json" gives an empty folder, and "/b.json" gives "/", since cutting
  // before that slash would leave an empty, relative folder.
  if (auto slash = path.find_last_of('/'); slash != std::string::npos) dir = slash == 0 ? "/" : path.substr(0, slash);
  SkeletonLoad out = load_skeleton_json(*text, dir);
  if (!out.data) out.error = path + ": " + out.error;
  return out;
}

}  // namespace plat
