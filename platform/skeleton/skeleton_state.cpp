/*
 * Plays the tracks of one skeleton state and works out its pose, draw quads and hit polygons.
 * Changes to tracks and bone overrides only mark the pose as stale; the next query that needs it
 * runs update_pose(), which rebuilds it once. The rebuild goes from the setup pose through track
 * 0, with any running mix, to the higher tracks and bone overrides, then chains local transforms
 * into world matrices. Quads and hit polygons pass through the bone's matrix and then the
 * Placement, while the two bounds queries stop at skeleton space. Skin and slot looks are read at
 * query time, so changing them needs no rebuild.
 */
#include "platform/skeleton/skeleton_state.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Needs at least one key, sorted by frame. With keys at 0, 10 and 20, t = 12.5 gives the key at 10
// and w = 0.25.
template <class K>
const K* span_at(const std::vector<K>& keys, double t, double& w) {
  // The key at or before t; w is the share of the next key (0 when there is none).
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](double v, const K& k) { return v < k.frame; });
  // Before the first key its value already holds, without a ramp from the setup pose.
  if (it == keys.begin()) {
    w = 0;
    return &keys.front();
  }
  const K* k = &*(it - 1);
  // After the last key its value holds. The second test keeps the division below from a zero or
  // negative span.
  if (it == keys.end() || it->frame <= k->frame) {
    w = 0;
  } else {
    w = (t - k->frame) / (it->frame - k->frame);
  }
  return k;
}

double lerp(double a, double b, double w) { return a + (b - a) * w; }

// Each 8-bit channel is mixed by itself, so no carry runs into the next: red 255 towards 0 at w =
// 0.25 is 191.25, stored as 191.
Colour mix_colour(Colour a, Colour b, double w) {
  Colour out = 0;
  for (int s = 0; s < 24; s += 8) {
    double v = lerp((a >> s) & 0xFF, (b >> s) & 0xFF, w);
    out |= static_cast<Colour>(std::lround(std::clamp(v, 0.0, 255.0))) << s;
  }
  return out;
}

// Adding 127 rounds to nearest and makes white neutral: (255 * v + 127) / 255 is v for each
// channel value.
Colour multiply(Colour a, Colour b) {
  Colour out = 0;
  for (int s = 0; s < 24; s += 8) out |= ((((a >> s) & 0xFF) * ((b >> s) & 0xFF) + 127) / 255) << s;
  return out;
}

// Events with keys in the span from lo to hi, each end open or closed.
void collect_events(const AnimationData& a, double lo, bool lo_in, double hi, bool hi_in,
                    std::vector<SkeletonEvent>& out) {
  // Matches are added in stored order, also when the caller plays backwards.
  for (const EventKey& e : a.events) {
    if ((e.frame > lo || (lo_in && e.frame == lo)) && (e.frame < hi || (hi_in && e.frame == hi))) {
      out.push_back({false, e.name});
    }
  }
}

void grow(Bounds& b, bool& any, double x, double y) {
  // The first point replaces the default box; growing from zeros would pull (0, 0) into it.
  if (!any) {
    b = {x, y, x, y};
    any = true;
    return;
  }
  b.x0 = std::min(b.x0, x);
  b.y0 = std::min(b.y0, y);
  b.x1 = std::max(b.x1, x);
  b.y1 = std::max(b.y1, y);
}

}  // namespace

// The union box rejects most far points cheaply. Then each polygon is tested by itself with the
// even-odd rule, so overlapping polygons do not cancel each other.
bool HitBox::contains(double px, double py) const {
  if (polygons.empty() || px < box.x0 || px > box.x1 || py < box.y0 || py > box.y1) return false;
  for (const auto& p : polygons) {
    bool in = false;
    const size_t n = p.size() / 2;
    // For an empty polygon n - 1 wraps around, but the body does not run and j is not used.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      double xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
      // The first test is true only for edges that cross the point's row, so a horizontal edge
      // never reaches the division. For a square from 0 to 10 and the point (4, 5), only the edge
      // at x = 10 lies to the right: one toggle, inside.
      if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
    }
    if (in) return true;
  }
  return false;
}

// The data must not be null. Looks and bone overrides run parallel to the data's slots and bones,
// and are sized here once.
SkeletonState::SkeletonState(std::shared_ptr<const SkeletonData> data, int image)
    : data_(std::move(data)), image_(image) {
  looks_.resize(data_->slots.size());
  bone_x_.resize(data_->bones.size());
  bone_y_.resize(data_->bones.size());
  if (!data_->default_animation.empty()) set_animation(data_->default_animation);
}

// --- Animation ---

bool SkeletonState::set_animation(const std::string& name) {
  const AnimationData* a = data_->find_animation(name);
  if (!a) return false;
  // A change in the middle of a mix drops the older animation: the new blend starts from track 0's
  // own pose, not from the blended one on show.
  if (mix_ > 0 && tracks_[0].anim) {
    mix_from_ = tracks_[0];
    mixed_ = 0;
  } else {
    mix_from_ = {};
  }
  // The last value marks the track as fresh, so a key on frame 0 is still reported by the next
  // advance().
  tracks_[0] = {a, 0, true};
  mark();
  return true;
}

bool SkeletonState::set_track(int track, const std::string& name) {
  // Track 0 is refused here: it belongs to set_animation, which also handles the mix.
  if (track < 1 || track >= kTracks) return false;
  const AnimationData* a = data_->find_animation(name);
  if (!a) return false;
  tracks_[track] = {a, 0, true};
  mark();
  return true;
}

void SkeletonState::clear_track(int track) {
  if (track < 1 || track >= kTracks) return;
  tracks_[track] = {};
  mark();
}

std::string SkeletonState::track_name(int track) const {
  if (track < 0 || track >= kTracks || !tracks_[track].anim) return {};
  return tracks_[track].anim->name;
}

double SkeletonState::track_frame(int track) const {
  if (track < 0 || track >= kTracks) return 0;
  return tracks_[track].time;
}

void SkeletonState::set_frame(double frame) {
  Track& t = tracks_[0];
  if (!t.anim) return;
  // The last frame that can be held is frames - 1: in an animation of 30 frames, 45 becomes 29.
  // Marking the track fresh lets a key on the chosen frame fire at the next step.
  t.time = std::clamp(frame, 0.0, std::max(0.0, t.anim->frames - 1.0));
  t.fresh = true;
  mark();
}

int SkeletonState::frame_count(const std::string& name) const {
  const AnimationData* a = data_->find_animation(name);
  return a ? a->frames : 0;
}

std::vector<SkeletonEvent> SkeletonState::advance(double step) {
  std::vector<SkeletonEvent> out;
  // A step of 0 leaves the pose cached and fires nothing, not even the keys of a fresh track.
  if (step == 0 || !std::isfinite(step)) return out;
  mark();
  // A key is passed when the time reaches it; the frame a track starts on counts once.
  for (int i = 1; i < kTracks; ++i) {
    Track& t = tracks_[i];
    if (!t.anim) continue;
    // Higher tracks stop at either end instead of looping, and send no end event: 28 + 5 in 30
    // frames stays at 30.
    double to = std::clamp(t.time + step, 0.0, static_cast<double>(t.anim->frames));
    // The starting frame was reported by the step that reached it, so it counts only while fresh.
    // Going from 3 to 5 fires keys on 4 and 5; going back from 5 to 3 fires those on 4 and 3.
    if (to > t.time) collect_events(*t.anim, t.time, t.fresh, to, true, out);
    if (to < t.time) collect_events(*t.anim, to, true, t.time, t.fresh, out);
    // A track held at its end by the clamp stays fresh, so its starting key can still fire once it
    // moves.
    if (to != t.time) t.fresh = false;
    t.time = to;
  }
  if (mix_from_.anim) {
    // The mix counts distance, so playing backwards completes it too.
    mixed_ += std::abs(step);
    if (mixed_ >= mix_) {
      mix_from_ = {};
    } else {
      const double len = mix_from_.anim->frames;
      // The outgoing animation keeps looping while it fades. The second fmod handles negative
      // results: 2 - 5 in 30 frames is -3, then 27.
      mix_from_.time = std::fmod(std::fmod(mix_from_.time + step, len) + len, len);
    }
  }
  Track& t = tracks_[0];
  if (!t.anim) return out;
  const double len = t.anim->frames;
  double to = t.time + step;
  bool ended = false;
  if (step > 0) {
    if (to >= len) {
      // The wrap is reported as two spans. From 28 by 5 in 30 frames: keys after 28 up to 30, then
      // keys from 0 to 3. A step longer than the animation still gives these two spans and one
      // end.
      collect_events(*t.anim, t.time, t.fresh, len, true, out);
      to = std::fmod(to, len);
      collect_events(*t.anim, 0, true, to, true, out);
      ended = true;
    } else {
      collect_events(*t.anim, t.time, t.fresh, to, true, out);
    }
  } else if (to < 0) {
    // Backwards past the start wraps to the end without an end event.
    collect_events(*t.anim, 0, true, t.time, t.fresh, out);
    to = std::fmod(to, len) + len;
    // Keeps the time below the length: reaching exactly -30 in 30 frames gives 0 + 30, which must
    // become 0.
    if (to >= len) to = 0;
    collect_events(*t.anim, to, true, len, true, out);
  } else {
    collect_events(*t.anim, to, true, t.time, t.fresh, out);
  }
  t.time = to;
  t.fresh = false;
  // Added last, so the caller sees the keys of this step before the end.
  if (ended) out.push_back({true, t.anim->name});
  return out;
}

// --- Look ---

bool SkeletonState::set_skin(const std::string& name) {
  int s = data_->find_skin(name);
  if (s < 0) return false;
  // No mark() is needed: the pose holds attachment names, and attachment() looks them up in the
  // current skin at each query.
  skin_ = s;
  return true;
}

std::string SkeletonState::skin() const { return data_->skins[skin_].name; }

std::vector<std::string> SkeletonState::slot_names() const {
  std::vector<std::string> out;
  out.reserve(data_->slots.size());
  for (const SlotData& s : data_->slots) out.push_back(s.name);
  return out;
}

bool SkeletonState::set_slot_colour(const std::string& slot, Colour c, double alpha) {
  int s = data_->find_slot(slot);
  if (s < 0) return false;
  // Bits above the three colour channels are dropped. Alpha is stored as given; draw_list clamps
  // the product.
  looks_[s].colour = c & 0xFFFFFF;
  looks_[s].alpha = alpha;
  looks_[s].coloured = true;
  return true;
}

std::optional<std::pair<Colour, double>> SkeletonState::slot_colour(const std::string& slot) const {
  int s = data_->find_slot(slot);
  if (s < 0) return std::nullopt;
  // An override is returned as it was set, although drawing multiplies it with the animated
  // colour. Without one the animated colour is the answer, which needs a current pose.
  if (looks_[s].coloured) return std::make_pair(looks_[s].colour, looks_[s].alpha);
  update_pose();
  return std::make_pair(slot_colour_[s], slot_alpha_[s]);
}

// Hidden slots are left out of draw_list and hit_box, but still count in region_bounds and
// bbox_bounds.
bool SkeletonState::set_slot_hidden(const std::string& slot, bool hidden) {
  int s = data_->find_slot(slot);
  if (s < 0) return false;
  looks_[s].hidden = hidden;
  return true;
}

// The image is drawn in place of the slot's own attachment, even when that is empty. Hit boxes
// still come from the slot's attachment.
bool SkeletonState::set_slot_image(const std::string& slot, const ImageAttachment& a) {
  int s = data_->find_slot(slot);
  if (s < 0) return false;
  looks_[s].image = a;
  return true;
}

const ImageAttachment* SkeletonState::slot_image(const std::string& slot) const {
  int s = data_->find_slot(slot);
  if (s < 0 || !looks_[s].image) return nullptr;
  // Points into this state's own storage, so it must not be used after the slot's image is
  // cleared.
  return &*looks_[s].image;
}

bool SkeletonState::clear_slot_image(const std::string& slot) {
  int s = data_->find_slot(slot);
  if (s < 0) return false;
  looks_[s].image.reset();
  return true;
}

// --- Bones ---

bool SkeletonState::set_bone_x(const std::string& bone, double x) {
  // The value replaces the animated local x, in the parent's space, and stays through later
  // animation changes.
  int b = data_->find_bone(bone);
  if (b < 0) return false;
  bone_x_[b] = x;
  mark();
  return true;
}

bool SkeletonState::set_bone_y(const std::string& bone, double y) {
  int b = data_->find_bone(bone);
  if (b < 0) return false;
  bone_y_[b] = y;
  mark();
  return true;
}

std::optional<BoneLocal> SkeletonState::bone_local(const std::string& bone) const {
  int b = data_->find_bone(bone);
  if (b < 0) return std::nullopt;
  update_pose();
  // Overrides set by set_bone_x and set_bone_y are included, because update_pose writes them into
  // the local pose.
  return local_[b];
}

std::optional<BoneWorld> SkeletonState::bone_world(const std::string& bone, const Placement& at) const {
  int b = data_->find_bone(bone);
  if (b < 0) return std::nullopt;
  update_pose();
  const Affine p = placement_affine(at), &w = world_[b];
  // Only the turning and scaling part is multiplied; the position goes through p.apply below.
  Affine m{p.a * w.a + p.b * w.c, p.a * w.b + p.b * w.d, p.c * w.a + p.d * w.c, p.c * w.b + p.d * w.d, 0, 0};
  BoneWorld out;
  p.apply(w.tx, w.ty, out.x, out.y);
  // With y down, a counter-clockwise turn makes c negative, hence the sign: at 90 degrees a = 0
  // and c = -1, giving 90.
  out.angle = std::atan2(-m.c, m.a) / kDeg;
  // Lengths of the matrix columns, so the scales are never negative; a mirrored x axis shows up as
  // half a turn in the angle.
  out.scale_x = std::hypot(m.a, m.c);
  out.scale_y = std::hypot(m.b, m.d);
  return out;
}

// --- Pose ---

void SkeletonState::setup_pose() const {
  const SkeletonData& d = *data_;
  local_.resize(d.bones.size());
  for (size_t i = 0; i < d.bones.size(); ++i) {
    const BoneData& b = d.bones[i];
    local_[i] = {b.x, b.y, b.rotation, b.scale_x, b.scale_y};
  }
  slot_colour_.resize(d.slots.size());
  slot_alpha_.resize(d.slots.size());
  slot_attachment_.resize(d.slots.size());
  for (size_t i = 0; i < d.slots.size(); ++i) {
    slot_colour_[i] = d.slots[i].colour;
    slot_alpha_[i] = d.slots[i].alpha;
    // Points at the name inside the shared data, which data_ keeps alive, so a rebuild copies no
    // strings.
    slot_attachment_[i] = &d.slots[i].attachment;
  }
}

// Values are built from the setup pose, not from what local_ holds, so a later track replaces an
// earlier one on the channels it has keys for and leaves the others alone. With setup rotation 5,
// track 0 at 30 and track 2 at 10, the result is 15, not 45.
void SkeletonState::apply_animation(const AnimationData& a, double t) const {
  const SkeletonData& d = *data_;
  double w = 0;
  for (const BoneTimeline& tl : a.bones) {
    const BoneData& setup = d.bones[tl.bone];
    BoneLocal& l = local_[tl.bone];
    if (!tl.translate.empty()) {
      const Key2* k = span_at(tl.translate, t, w);
      // w above 0 means that a key follows k; otherwise k + 1 could lie past the end.
      const Key2* n = w > 0 ? k + 1 : k;
      l.x = setup.x + lerp(k->a, n->a, w);
      l.y = setup.y + lerp(k->b, n->b, w);
    }
    if (!tl.rotate.empty()) {
      const Key1* k = span_at(tl.rotate, t, w);
      const Key1* n = w > 0 ? k + 1 : k;
      l.rotation = setup.rotation + lerp(k->v, n->v, w);
    }
    if (!tl.scale.empty()) {
      const Key2* k = span_at(tl.scale, t, w);
      const Key2* n = w > 0 ? k + 1 : k;
      l.scale_x = setup.scale_x * lerp(k->a, n->a, w);
      l.scale_y = setup.scale_y * lerp(k->b, n->b, w);
    }
  }
  for (const SlotTimeline& tl : a.slots) {
    if (!tl.colour.empty()) {
      const ColourKey* k = span_at(tl.colour, t, w);
      const ColourKey* n = w > 0 ? k + 1 : k;
      slot_colour_[tl.slot] = mix_colour(k->colour, n->colour, w);
      slot_alpha_[tl.slot] = lerp(k->alpha, n->alpha, w);
    }
    // Unlike the other channels, the first key does not reach back: before it the setup or lower
    // track's attachment stays.
    if (!tl.attachment.empty() && t >= tl.attachment.front().frame) {
      slot_attachment_[tl.slot] = &span_at(tl.attachment, t, w)->name;
    }
  }
}

// Const because queries call it; it only refreshes cached values.
void SkeletonState::update_pose() const {
  if (!dirty_) return;
  dirty_ = false;
  const SkeletonData& d = *data_;
  setup_pose();
  const Track& t0 = tracks_[0];
  if (mix_from_.anim && t0.anim && mix_ > 0) {
    apply_animation(*mix_from_.anim, mix_from_.time);
    std::vector<BoneLocal> from = local_;
    // Only the bones of the outgoing pose are kept. Starting again from the setup pose drops its
    // slot colours and attachments, so slots switch to the new animation at once while bones
    // blend.
    setup_pose();
    apply_animation(*t0.anim, t0.time);
    const double w = std::clamp(mixed_ / mix_, 0.0, 1.0);
    for (size_t i = 0; i < local_.size(); ++i) {
      BoneLocal& l = local_[i];
      const BoneLocal& f = from[i];
      // Takes the shorter way round: from 350 to 10 the difference of -340 becomes 20, so halfway
      // is 360, not 180.
      double turn = std::remainder(l.rotation - f.rotation, 360.0);
      l = {lerp(f.x, l.x, w), lerp(f.y, l.y, w), f.rotation + turn * w, lerp(f.scale_x, l.scale_x, w),
           lerp(f.scale_y, l.scale_y, w)};
    }
  } else if (t0.anim) {
    apply_animation(*t0.anim, t0.time);
  }
  // Applied after the blend in rising order, so the highest track wins and a mix on track 0 does
  // not soften them.
  for (int i = 1; i < kTracks; ++i) {
    if (tracks_[i].anim) apply_animation(*tracks_[i].anim, tracks_[i].time);
  }
  world_.resize(d.bones.size());
  // One pass is enough because parents are stored before children, so world_[p] is already
  // current.
  for (size_t i = 0; i < d.bones.size(); ++i) {
    BoneLocal& l = local_[i];
    if (bone_x_[i]) l.x = *bone_x_[i];
    if (bone_y_[i]) l.y = *bone_y_[i];
    const double c = std::cos(l.rotation * kDeg), s = std::sin(l.rotation * kDeg);
    // The signs of s suit y down with counter-clockwise angles: at 90 degrees the point (1, 0)
    // goes to (0, -1), up on the screen.
    Affine m{c * l.scale_x, s * l.scale_y, -s * l.scale_x, c * l.scale_y, l.x, l.y};
    const int p = d.bones[i].parent;
    if (p >= 0) {
      const Affine& P = world_[p];
      m = {P.a * m.a + P.b * m.c, P.a * m.b + P.b * m.d, P.c * m.a + P.d * m.c,
           P.c * m.b + P.d * m.d, P.a * m.tx + P.b * m.ty + P.tx, P.c * m.tx + P.d * m.ty + P.ty};
    }
    world_[i] = m;
  }
}

// A name that the current skin lacks is looked up in skin 0; null means nothing to show. The pose
// must be current, since slot_attachment_ is filled by update_pose.
const AttachmentData* SkeletonState::attachment(int slot) const {
  const std::string& name = *slot_attachment_[slot];
  if (name.empty()) return nullptr;
  if (const AttachmentData* a = data_->skins[skin_].find(slot, name)) return a;
  return skin_ ? data_->skins[0].find(slot, name) : nullptr;
}

SkeletonState::Affine SkeletonState::placement_affine(const Placement& at) {
  const double c = std::cos(at.angle * kDeg), s = std::sin(at.angle * kDeg);
  Affine m{c * at.xscale, s * at.yscale, -s * at.xscale, c * at.yscale, 0, 0};
  // Chosen so that the origin lands on (at.x, at.y) after turning and scaling: origin 10, scale 2
  // and x = 100 give tx = 80, and 80 + 20 = 100.
  m.tx = at.x - (m.a * at.origin_x + m.b * at.origin_y);
  m.ty = at.y - (m.c * at.origin_x + m.d * at.origin_y);
  return m;
}

namespace {

// The quad of a region attachment in its bone's space: corners TL, TR, BR, BL.
void region_corners(const AttachmentData& a, double (&x)[4], double (&y)[4]) {
  const double c = std::cos(a.rotation * 3.14159265358979323846 / 180.0),
               s = std::sin(a.rotation * 3.14159265358979323846 / 180.0);
  const double hw = a.width / 2 * a.scale_x, hh = a.height / 2 * a.scale_y;
  // A negative scale swaps the positions but keeps the corner order, so the texture coordinates
  // come out mirrored.
  const double cx[4] = {-hw, hw, hw, -hw}, cy[4] = {-hh, -hh, hh, hh};
  for (int i = 0; i < 4; ++i) {
    x[i] = a.x + c * cx[i] + s * cy[i];
    y[i] = a.y - s * cx[i] + c * cy[i];
  }
}

void image_corners(const ImageAttachment& a, double (&x)[4], double (&y)[4]) {
  const double c = std::cos(a.rotation * 3.14159265358979323846 / 180.0),
               s = std::sin(a.rotation * 3.14159265358979323846 / 180.0);
  // The image's origin, not its centre, sits on the bone: width 32, xorig 8 and scale 2 span -16
  // to 48.
  const double l = -a.xorig * a.xscale, r = (a.width - a.xorig) * a.xscale;
  const double t = -a.yorig * a.yscale, b = (a.height - a.yorig) * a.yscale;
  const double cx[4] = {l, r, r, l}, cy[4] = {t, t, b, b};
  for (int i = 0; i < 4; ++i) {
    x[i] = c * cx[i] + s * cy[i];
    y[i] = -s * cx[i] + c * cy[i];
  }
}

}  // namespace

// Appends to out without clearing it, in slot order, which is back to front.
void SkeletonState::draw_list(const Placement& at, int atlas_image, UvBox atlas_uv,
                              std::vector<DrawItem>& out) const {
  update_pose();
  const SkeletonData& d = *data_;
  const Affine p = placement_affine(at);
  const double place_alpha = std::clamp(at.alpha, 0.0, 1.0);
  const double du = atlas_uv.u1 - atlas_uv.u0, dv = atlas_uv.v1 - atlas_uv.v0;
  for (size_t i = 0; i < d.slots.size(); ++i) {
    const SlotLook& look = looks_[i];
    if (look.hidden) continue;
    Colour colour = multiply(at.colour, slot_colour_[i]);
    double alpha = place_alpha * slot_alpha_[i];
    if (look.coloured) {
      colour = multiply(colour, look.colour);
      alpha *= look.alpha;
    }
    double cx[4], cy[4];
    DrawItem item;
    if (look.image) {
      const ImageAttachment& a = *look.image;
      image_corners(a, cx, cy);
      item.image = a.image;
      item.u = {a.uv.u0, a.uv.u1, a.uv.u1, a.uv.u0};
      item.v = {a.uv.v0, a.uv.v0, a.uv.v1, a.uv.v1};
      colour = multiply(colour, a.colour);
      alpha *= a.alpha;
    } else {
      const AttachmentData* a = attachment(static_cast<int>(i));
      if (!a || a->kind != AttachmentKind::Region) continue;
      region_corners(*a, cx, cy);
      const AtlasRegion& r = d.regions[a->region];
      // Region pixels become a share of the atlas's own uv box, which need not span 0 to 1: x = 64
      // of 256 in a box from 0 to 0.5 gives 0.125.
      const float u0 = static_cast<float>(atlas_uv.u0 + du * r.x / d.atlas_w);
      const float u1 = static_cast<float>(atlas_uv.u0 + du * (r.x + r.w) / d.atlas_w);
      const float v0 = static_cast<float>(atlas_uv.v0 + dv * r.y / d.atlas_h);
      const float v1 = static_cast<float>(atlas_uv.v0 + dv * (r.y + r.h) / d.atlas_h);
      item.image = atlas_image;
      item.u = {u0, u1, u1, u0};
      item.v = {v0, v0, v1, v1};
    }
    // Clamped after the product, so a look alpha of 2 can lift a slot at 0.5 to full. Slots at 0
    // add no quad.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha <= 0) continue;
    const Affine& w = world_[d.slots[i].bone];
    for (int k = 0; k < 4; ++k) {
      double sx, sy, rx, ry;
      w.apply(cx[k], cy[k], sx, sy);
      p.apply(sx, sy, rx, ry);
      item.x[k] = static_cast<float>(rx);
      item.y[k] = static_cast<float>(ry);
    }
    item.colour = colour;
    item.alpha = static_cast<float>(alpha);
    out.push_back(item);
  }
}

HitBox SkeletonState::hit_box(const Placement& at) const {
  update_pose();
  const SkeletonData& d = *data_;
  const Affine p = placement_affine(at);
  HitBox out;
  bool any = false;
  for (size_t i = 0; i < d.slots.size(); ++i) {
    if (looks_[i].hidden) continue;
    const AttachmentData* a = attachment(static_cast<int>(i));
    if (!a || a->kind != AttachmentKind::BoundingBox) continue;
    const Affine& w = world_[d.slots[i].bone];
    std::vector<double> poly;
    poly.reserve(a->vertices.size());
    // Takes whole pairs only; an odd number at the end is ignored.
    for (size_t k = 0; k + 1 < a->vertices.size(); k += 2) {
      double sx, sy, rx, ry;
      w.apply(a->vertices[k], a->vertices[k + 1], sx, sy);
      p.apply(sx, sy, rx, ry);
      poly.push_back(rx);
      poly.push_back(ry);
      grow(out.box, any, rx, ry);
    }
    out.polygons.push_back(std::move(poly));
  }
  // Also reached when the slots with boxes are hidden. The rectangle is already in skeleton space,
  // so only the placement is applied and it does not follow the animation. If the setup bounds are
  // empty too, the result has no polygons and contains() is false.
  if (!any && !d.setup_bounds.empty()) {
    // No bounding boxes: the setup pose's rectangle, like an image without a mask.
    const Bounds& b = d.setup_bounds;
    const double xs[4] = {b.x0, b.x1, b.x1, b.x0}, ys[4] = {b.y0, b.y0, b.y1, b.y1};
    std::vector<double> poly;
    for (int k = 0; k < 4; ++k) {
      double rx, ry;
      p.apply(xs[k], ys[k], rx, ry);
      poly.push_back(rx);
      poly.push_back(ry);
      grow(out.box, any, rx, ry);
    }
    out.polygons.push_back(std::move(poly));
  }
  return out;
}

// Measures the current pose in skeleton space, without a placement. Images set on slots are not
// counted, only region attachments.
Bounds SkeletonState::region_bounds() const {
  update_pose();
  const SkeletonData& d = *data_;
  Bounds b;
  bool any = false;
  for (size_t i = 0; i < d.slots.size(); ++i) {
    const AttachmentData* a = attachment(static_cast<int>(i));
    if (!a || a->kind != AttachmentKind::Region) continue;
    double cx[4], cy[4];
    region_corners(*a, cx, cy);
    for (int k = 0; k < 4; ++k) {
      double sx, sy;
      world_[d.slots[i].bone].apply(cx[k], cy[k], sx, sy);
      grow(b, any, sx, sy);
    }
  }
  return b;
}

// Without any box the result stays at zeros, for which empty() is true.
Bounds SkeletonState::bbox_bounds() const {
  update_pose();
  const SkeletonData& d = *data_;
  Bounds b;
  bool any = false;
  for (size_t i = 0; i < d.slots.size(); ++i) {
    const AttachmentData* a = attachment(static_cast<int>(i));
    if (!a || a->kind != AttachmentKind::BoundingBox) continue;
    for (size_t k = 0; k + 1 < a->vertices.size(); k += 2) {
      double sx, sy;
      world_[d.slots[i].bone].apply(a->vertices[k], a->vertices[k + 1], sx, sy);
      grow(b, any, sx, sy);
    }
  }
  return b;
}

}  // namespace plat
