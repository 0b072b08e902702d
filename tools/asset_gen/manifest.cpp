/*
 * Turns manifest JSON into checked specs for images, sounds, videos, skeletons and curves, and
 * derives from them the output paths and the JSON of made skeletons. read_manifest walks the five
 * sections in turn, passes image and sound entries to their readers and appends the results to the
 * caller's Manifest, so several manifests can be read into one. The readers report a bad value
 * through fail, whose ManifestError starts with the place of the entry. A made skeleton keeps its
 * source in build; skeleton_region_images and skeleton_document expand it and walk its regions in
 * the same order, so picture i belongs to atlas cell i.
 */
#include "tools/asset_gen/manifest.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "platform/curves/curve.h"

namespace asset_gen {

namespace {

using nlohmann::json;

// Being noreturn, it can end a function that has a result, as in parse_shape and parse_scene, with
// no dummy return after it.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw ManifestError(where + ": " + what);
}

// The size test has to come first: with a shorter s the unsigned subtraction would wrap and
// compare would throw for a position past the end.
bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Checks a name by its kind. One without a slash is a built-in name and exts is ignored, so a
// caller that knows it has one may pass an empty list. For a path, exts must hold at least one
// entry, because the error message quotes the first.
void check_name(const std::string& where, const std::string& name, const std::vector<std::string>& exts) {
  if (is_built_in_name(name)) {
    // The empty name has no slash and so arrives here too; all_of is true for an empty range,
    // hence the separate test. The unsigned char parameter matters because isalnum is undefined
    // for negative values.
    bool ok = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
      return std::isalnum(c) || c == '_';
    });
    if (!ok) fail(where, "a built-in name is letters, digits and '_'");
    return;
  }
  if (!is_safe_relative_path(name)) fail(where, "path must be relative and stay inside the asset dir");
  for (const auto& ext : exts)
    if (ends_with(name, ext)) return;
  fail(where, "path must end with " + exts.front());
}

// The key is required, unlike in number and flag. The range is tested on the long long value
// before narrowing to int: 4294967297 would otherwise shrink to 1 on common platforms and pass.
int positive_int(const std::string& where, const json& v, const char* key) {
  if (!v.contains(key) || !v[key].is_number_integer() || v[key].get<long long>() < 1 ||
      v[key].get<long long>() > 16384)
    fail(where, std::string("\"") + key + "\" must be a whole number from 1 to 16384");
  return v[key].get<int>();
}

// A value that is not a text skips the search and ends in the same error as an unknown name. A new
// shape needs a row in this table and a mention in the message below.
Shape parse_shape(const std::string& where, const json& v) {
  static const std::pair<const char*, Shape> names[] = {
      {"rect", Shape::rect},   {"round_rect", Shape::round_rect}, {"circle", Shape::circle},
      {"frame", Shape::frame}, {"arrow", Shape::arrow},           {"arrow_button", Shape::arrow_button},
      {"scene", Shape::scene},
      {"wheel", Shape::wheel}, {"ridges", Shape::ridges}, {"half_ring", Shape::half_ring},
      {"stripes", Shape::stripes}, {"none", Shape::none},
      {"polygon", Shape::polygon}, {"grain", Shape::grain},
  };
  if (v.is_string())
    for (const auto& [n, s] : names)
      if (v.get<std::string>() == n) return s;
  fail(where, "unknown shape " + v.dump() +
                  " (rect, round_rect, circle, frame, arrow, arrow_button, scene, wheel, ridges, polygon, grain, "
                  "half_ring, stripes, none)");
}

// parse_colour knows just the text, so its error is caught and thrown again with the entry's place
// in front.
Rgba colour_of(const std::string& where, const json& c) {
  if (!c.is_string()) fail(where, "a colour is a text \"#RRGGBB\"");
  try {
    return parse_colour(c.get<std::string>());
  } catch (const ManifestError& e) {
    fail(where, e.what());
  }
}

// Reads an optional number; both bounds are allowed values. A missing key gives def without a
// range test, so each caller has to pass a default that fits.
double number(const std::string& where, const json& v, const char* key, double lo, double hi, double def) {
  if (!v.contains(key)) return def;
  if (!v[key].is_number() || v[key].get<double>() < lo || v[key].get<double>() > hi)
    fail(where, std::string("\"") + key + "\" must be a number from " + json(lo).dump() + " to " + json(hi).dump());
  return v[key].get<double>();
}

bool flag(const std::string& where, const json& v, const char* key) {
  if (!v.contains(key)) return false;
  if (!v[key].is_boolean()) fail(where, std::string("\"") + key + "\" is true or false");
  return v[key].get<bool>();
}

// The keys a picture layer may carry; at the top of an entry they apply to its "picture".
const char* const kLayerKeys[] = {"picture", "x",       "y",       "scale", "tint",  "silhouette",
                                  "grey",    "shading", "outline", "mirror", "angle", "turn", "pulse"};

// Fills the layer's options from `v`; the glyphs come from the caller.
PictureLayer layer_options(const std::string& where, const json& v, const std::string& glyphs,
                           const json* tint_override) {
  // Serves both a layer object and the top of an image entry, which may carry the same keys beside
  // its "picture".
  PictureLayer l;
  l.glyphs = glyphs;
  if (glyphs.empty()) fail(where, "a picture is one emoji, not an empty text");
  l.x = number(where, v, "x", -1, 2, 0.5);
  l.y = number(where, v, "y", -1, 2, 0.5);
  l.scale = number(where, v, "scale", 0.01, 10, 1);
  // The override comes from read_image when an entry lists one tint per frame. In that case
  // v["tint"] is an array, which colour_of would reject, so the override must win.
  const json* tint = tint_override ? tint_override : (v.contains("tint") ? &v["tint"] : nullptr);
  if (tint) l.tint = colour_of(where, *tint);
  if (v.contains("silhouette")) l.silhouette = colour_of(where, v["silhouette"]);
  l.grey = flag(where, v, "grey");
  l.shading = flag(where, v, "shading");
  l.mirror = flag(where, v, "mirror");
  double outline = number(where, v, "outline", 0, 32, 0);
  // The value is read as a double, so 2.0 passes and 2.5 fails here instead of being cut to 2 by
  // the cast below.
  if (outline != static_cast<int>(outline)) fail(where, "\"outline\" is a whole number of pixels");
  l.outline = static_cast<int>(outline);
  l.angle = number(where, v, "angle", -3600, 3600, 0);
  l.turn = number(where, v, "turn", -36000, 36000, 0);
  l.pulse = number(where, v, "pulse", 0, 1, 0);
  // Counts the recolouring options in use. grey is not counted, so it may go with any one of them.
  if (int kinds = (l.tint ? 1 : 0) + (l.silhouette ? 1 : 0) + (l.shading ? 1 : 0); kinds > 1)
    fail(where, "a picture takes one of \"tint\", \"silhouette\" and \"shading\"");
  return l;
}

// Unknown keys are refused, so a misspelt option stops the run instead of being ignored. A new
// layer option therefore has to be added to kLayerKeys as well as to layer_options.
PictureLayer read_layer(const std::string& where, const json& v) {
  if (!v.is_object()) fail(where, "a layer is an object {\"picture\": ...}");
  for (const auto& [k, _] : v.items())
    if (std::find_if(std::begin(kLayerKeys), std::end(kLayerKeys), [&](const char* n) { return k == n; }) ==
        std::end(kLayerKeys))
      fail(where, "a layer has no \"" + k + "\"");
  if (!v.contains("picture") || !v["picture"].is_string()) fail(where, "a layer needs \"picture\": an emoji");
  return layer_options(where, v, v["picture"].get<std::string>(), nullptr);
}

std::vector<PictureLayer> read_layers(const std::string& where, const json& list) {
  if (!list.is_array()) fail(where, "\"layers\" is a list of layers");
  std::vector<PictureLayer> out;
  for (const auto& l : list) out.push_back(read_layer(where, l));
  return out;
}

// Works like parse_scene's counterpart for shapes: the names are searched in order and anything
// unmatched, including a value that is not a text, ends in the error.
Scene parse_scene(const std::string& where, const json& v) {
  static const std::pair<const char*, Scene> names[] = {
      {"meadow", Scene::meadow}, {"sea", Scene::sea},     {"sky", Scene::sky},   {"room", Scene::room},
      {"night", Scene::night},   {"beach", Scene::beach}, {"road", Scene::road},   {"asphalt", Scene::asphalt},
      {"grass", Scene::grass},   {"hill", Scene::hill},     {"chequer", Scene::chequer},
  };
  if (v.is_string())
    for (const auto& [n, s] : names)
      if (v.get<std::string>() == n) return s;
  fail(where, "unknown scene " + v.dump() + " (meadow, sea, sky, room, night, beach, road, asphalt, grass, hill, chequer)");
}

// A value given once for every frame, or as a list of one per frame.
template <typename T, typename Parse>
std::vector<T> per_frame(const std::string& where, const json& v, const char* key, int frames, Parse parse) {
  // A caller with an optional key has to test for it first, since a missing key is an error here.
  if (!v.contains(key)) fail(where, std::string("\"") + key + "\" is missing");
  const json& x = v[key];
  // A single value is parsed once and copied for each frame. An array is taken as the list of
  // frames, so it must have exactly that many elements, and an entry with one frame may still
  // write a list of one.
  if (!x.is_array()) return std::vector<T>(frames, parse(x));
  if (static_cast<int>(x.size()) != frames)
    fail(where, std::string("\"") + key + "\" lists " + std::to_string(x.size()) + " values for " +
                    std::to_string(frames) + " frames");
  std::vector<T> out;
  for (const auto& e : x) out.push_back(parse(e));
  return out;
}

// Reads one image entry. The frame count is settled early because the per-frame lists below are
// measured against it; the result holds one shape, one colour and one list of layers for each
// frame.
ImageSpec read_image(const std::string& where, const std::string& name, const json& v) {
  if (!v.is_object()) fail(where, "an image is an object");
  check_name(where, name, {".png"});
  ImageSpec img;
  img.name = name;
  img.source = v;
  img.width = positive_int(where, v, "width");
  img.height = positive_int(where, v, "height");
  img.frames = v.contains("frames") ? positive_int(where, v, "frames") : 1;
  // Limits the width of all frames side by side: 4 frames of 16384 pixels make 65536 and pass, 5
  // do not.
  if (static_cast<long long>(img.width) * img.frames > 65536) fail(where, "the strip is too wide");
  const bool has_picture = v.contains("picture") || v.contains("layers");
  // The shape may be left out when the entry has a picture or layers; each frame then gets
  // Shape::none. With neither, per_frame is called all the same and reports the missing "shape".
  img.shapes = v.contains("shape") || !has_picture
                   ? per_frame<Shape>(where, v, "shape", img.frames, [&](const json& s) { return parse_shape(where, s); })
                   : std::vector<Shape>(img.frames, Shape::none);
  // One frame with a shape outside this list makes "colour" required for the whole entry. If it is
  // not needed and not given, the frames get a fully transparent colour, so colours still has one
  // element per frame.
  bool needs_colour = std::any_of(img.shapes.begin(), img.shapes.end(), [](Shape s) {
    return s != Shape::none && s != Shape::scene && s != Shape::wheel && s != Shape::stripes;
  });
  if (needs_colour || v.contains("colour"))
    img.colours = per_frame<Rgba>(where, v, "colour", img.frames, [&](const json& c) { return colour_of(where, c); });
  else
    img.colours.assign(img.frames, Rgba{0, 0, 0, 0});
  // A given scene name is checked even if no frame uses it; a missing one is an error as soon as
  // one frame has the scene shape.
  if (v.contains("scene")) img.scene = parse_scene(where, v["scene"]);
  else if (std::count(img.shapes.begin(), img.shapes.end(), Shape::scene)) fail(where, "a scene needs \"scene\"");
  if (v.contains("palette")) {
    if (!v["palette"].is_array() || v["palette"].empty()) fail(where, "\"palette\" is a list of colours");
    for (const auto& c : v["palette"]) img.palette.push_back(colour_of(where, c));
  }
  if (img.palette.empty() && std::find(img.shapes.begin(), img.shapes.end(), Shape::stripes) != img.shapes.end())
    fail(where, "\"stripes\" needs a \"palette\"");
  // layer_options reads this same top-level "turn" for the entry's picture, so one value reaches
  // both the image and that picture.
  img.turn = number(where, v, "turn", -36000, 36000, 0);
  img.margin = number(where, v, "margin", 0, 0.45, 0);
  img.ad_mark = flag(where, v, "ad_mark");
  if (v.contains("border")) img.border = colour_of(where, v["border"]);
  // Outlines are checked whenever they are given, and required once a frame is a polygon or a
  // grain. Each needs three points, the fewest that enclose an area; coordinates have no range
  // test here.
  if (v.contains("polygons")) {
    const json& p = v["polygons"];
    if (!p.is_array() || p.empty()) fail(where, "\"polygons\" is a list of outlines of [x, y] points");
    for (const auto& poly : p) {
      if (!poly.is_array() || poly.size() < 3) fail(where, "an outline has 3 or more [x, y] points");
      std::vector<std::pair<double, double>> pts;
      for (const auto& pt : poly) {
        if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number() || !pt[1].is_number())
          fail(where, "a point is [x, y] in pixels");
        pts.emplace_back(pt[0].get<double>(), pt[1].get<double>());
      }
      img.polygons.push_back(std::move(pts));
    }
  } else if (std::any_of(img.shapes.begin(), img.shapes.end(),
                         [](Shape s) { return s == Shape::polygon || s == Shape::grain; })) {
    fail(where, "a polygon or grain needs \"polygons\"");
  }

  // "picture" (one for every frame, or a list of one per frame, with the options beside
  // it) comes under "layers" (the same for every frame, or a list of one list per frame).
  img.layers.assign(img.frames, {});
  if (v.contains("layers")) {
    const json& l = v["layers"];
    // The first element decides the form: an array means one list per frame, anything else one
    // list shared by the frames. An empty "layers" takes the shared form and adds nothing.
    if (l.is_array() && !l.empty() && l[0].is_array()) {
      if (static_cast<int>(l.size()) != img.frames)
        fail(where, "\"layers\" lists " + std::to_string(l.size()) + " frames of " + std::to_string(img.frames));
      for (int f = 0; f < img.frames; ++f) img.layers[f] = read_layers(where, l[f]);
    } else {
      auto all = read_layers(where, l);
      for (auto& f : img.layers) f = all;
    }
  }
  if (v.contains("picture")) {
    auto glyphs = per_frame<std::string>(where, v, "picture", img.frames, [&](const json& p) {
      if (!p.is_string()) fail(where, "\"picture\" is an emoji text, or a list of one per frame");
      return p.get<std::string>();
    });
    // The pointers refer into v, which outlives them and is not changed here. A null leaves
    // layer_options to read a single "tint", or none, by itself.
    std::vector<const json*> tints(img.frames, nullptr);
    if (v.contains("tint") && v["tint"].is_array()) {
      if (static_cast<int>(v["tint"].size()) != img.frames)
        fail(where, "\"tint\" lists " + std::to_string(v["tint"].size()) + " colours for " +
                        std::to_string(img.frames) + " frames");
      for (int f = 0; f < img.frames; ++f) tints[f] = &v["tint"][f];
    }
    // Inserted at the front, so the picture comes before the frame's layers. Just the glyphs and
    // the tint can differ by frame; the other options are read from the same top-level keys each
    // time.
    for (int f = 0; f < img.frames; ++f) img.layers[f].insert(img.layers[f].begin(), layer_options(where, v, glyphs[f], tints[f]));
  }
  // Without "origin" the spec keeps its default values. The coordinates have no range test, so a
  // point outside the image is accepted.
  if (v.contains("origin")) {
    const json& o = v["origin"];
    if (o == "centre") {
      img.centre_origin = true;
    } else if (o.is_array() && o.size() == 2 && o[0].is_number_integer() && o[1].is_number_integer()) {
      img.centre_origin = false;
      img.xorig = o[0].get<int>();
      img.yorig = o[1].get<int>();
    } else {
      fail(where, "\"origin\" is \"centre\" or [x, y] in pixels");
    }
  }
  // A fraction is cut off, so 3.7 becomes 3.
  img.edge = static_cast<int>(number(where, v, "edge", 0, 1000, 0));
  img.regions = flag(where, v, "regions");
  if (v.contains("outline_cells")) {
    img.outline_cells = per_frame<int>(where, v, "outline_cells", img.frames, [&](const json& n) {
      if (!n.is_number_integer() || n.get<int>() < 1 || n.get<int>() > 400) fail(where, "a grid has 1 to 400 cells");
      return n.get<int>();
    });
  }
  // These layouts ask for a written colour even if the shape needs none. An entry with just a
  // picture would otherwise arrive here with the transparent filler colour set above.
  if ((img.regions || !img.outline_cells.empty()) && !v.contains("colour"))
    fail(where, "a region or outline layout needs \"colour\"");
  if (img.regions && !img.outline_cells.empty()) fail(where, "\"regions\" and \"outline_cells\" exclude each other");
  // A list fills frame_labels and a single text fills label, so at most one of the two is set by
  // an entry.
  if (v.contains("label") && v["label"].is_array()) {
    img.frame_labels = per_frame<std::string>(where, v, "label", img.frames, [&](const json& l) {
      if (!l.is_string()) fail(where, "a label is a text");
      return l.get<std::string>();
    });
  } else if (v.contains("label")) {
    if (!v["label"].is_string()) fail(where, "\"label\" is a text or a list of one per frame");
    img.label = v["label"].get<std::string>();
  }
  return img;
}

// Reads one sound entry. "say" can stand alone or beside a generated sound. Of "tone", "tune" and
// "noise" the first one present in that order is read and the others are ignored.
SoundSpec read_sound(const std::string& where, const std::string& name, const json& v) {
  if (!v.is_object()) fail(where, "a sound is an object");
  check_name(where, name, {".ogg", ".wav"});
  SoundSpec snd;
  snd.name = name;
  snd.source = v;
  if (v.contains("group")) {
    if (!v["group"].is_string() || v["group"].get<std::string>().empty()) fail(where, "\"group\" is a text");
    snd.group = v["group"].get<std::string>();
  }
  if (v.contains("say")) {
    if (!v["say"].is_string() || v["say"].get<std::string>().empty()) fail(where, "\"say\" is a text");
    snd.say = v["say"].get<std::string>();
  }
  if (v.contains("voice")) {
    const json& voice = v["voice"];
    // The voice goes to espeak-ng as an argument; keep it to voice-name characters.
    bool ok = voice.is_string() && !voice.get<std::string>().empty() &&
              std::all_of(voice.get_ref<const std::string&>().begin(), voice.get_ref<const std::string&>().end(),
                          [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '+'; });
    if (!ok) fail(where, "\"voice\" is an espeak-ng voice name such as \"en\"");
    snd.voice = voice.get<std::string>();
  }
  if (v.contains("tone")) {
    const json& t = v["tone"];
    if (!t.is_object() || !t.contains("freq") || !t["freq"].is_number() || !t.contains("ms") ||
        !t["ms"].is_number_integer())
      fail(where, "\"tone\" is {\"freq\": Hz, \"ms\": milliseconds}");
    snd.freq = t["freq"].get<double>();
    snd.ms = t["ms"].get<int>();
    // Checked after both values are stored; fail throws, so a spec with values outside the range
    // does not leave this function.
    if (snd.freq < 20 || snd.freq > 20000 || snd.ms < 1 || snd.ms > 60000)
      fail(where, "a tone is 20 to 20000 Hz and 1 to 60000 ms");
  } else if (v.contains("tune")) {
    const json& t = v["tune"];
    // The tests are chained with && in this order because each relies on the ones before it: the
    // keys are looked up once t is known to be an object, and the notes are visited once they are
    // known to be an array.
    const bool ok = t.is_object() && t.contains("notes") && t["notes"].is_array() && !t["notes"].empty() &&
                    t.contains("ms") && t["ms"].is_number_integer() &&
                    std::all_of(t["notes"].begin(), t["notes"].end(), [](const json& n) {
                      return n.is_number() && (n.get<double>() == 0 || (n.get<double>() >= 20 && n.get<double>() <= 20000));
                    });
    if (!ok) fail(where, "\"tune\" is {\"notes\": [Hz, 0 for a rest, ...], \"ms\": milliseconds a note}");
    snd.notes = t["notes"].get<std::vector<double>>();
    snd.ms = t["ms"].get<int>();
    // The limit is on the whole tune, since ms is the length of one note: 8 notes of 7500 ms make
    // 60000 and pass. Multiplying as double keeps a large ms from overflowing int.
    if (snd.ms < 1 || snd.ms * static_cast<double>(snd.notes.size()) > 60000) fail(where, "a tune lasts 1 to 60000 ms");
  } else if (v.contains("noise")) {
    const json& n = v["noise"];
    if (!n.is_object() || !n.contains("ms") || !n["ms"].is_number_integer() || n["ms"].get<int>() < 1 ||
        n["ms"].get<int>() > 60000)
      fail(where, "\"noise\" is {\"ms\": 1 to 60000}");
    snd.noise = true;
    snd.ms = n["ms"].get<int>();
  } else if (snd.say.empty()) {
    fail(where, "a sound needs \"tone\", \"tune\", \"noise\" or \"say\"");
  }
  return snd;
}

// Returns a reference into doc, so doc has to outlive its use. A missing section gives the static
// empty object, which makes the caller's loop run zero times and stays valid after the return.
const json& section(const json& doc, const std::string& origin, const char* key) {
  static const json empty = json::object();
  if (!doc.contains(key)) return empty;
  if (!doc[key].is_object()) fail(origin, std::string("\"") + key + "\" is an object of entries by name");
  return doc[key];
}

}  // namespace

// A built-in name gets the folder and extension of its kind, so "ease" gives "curves/ease.json"; a
// path is used as written. Images and sounds follow the same rule below.
std::string CurveSpec::output_path() const { return is_built_in_name(name) ? "curves/" + name + ".json" : name; }

// The slash alone decides, so "boom.ogg" counts as a built-in name and check_name then rejects it
// for its dot.
bool is_built_in_name(const std::string& name) { return name.find('/') == std::string::npos; }

// Judges the text alone and looks nothing up on disk. Each part between slashes must be a real
// name, so "a/../b", "a//b" and "./a" are refused, as is a backslash or a NUL anywhere.
bool is_safe_relative_path(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos)
    return false;
  std::size_t start = 0;
  // The <= lets the loop see the empty part after a trailing slash. For "a/" the second turn
  // starts at 2, the size, finds an empty part and returns false; for "a" the start moves to 2,
  // past the size of 1, and the loop ends.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string seg = path.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    start = end + 1;
  }
  return true;
}

// Pixels left free on each side of an atlas cell, so neighbouring cells lie twice this far apart.
const int kAtlasPad = 2;

std::string skeleton_atlas_path(const SkeletonSpec& s) {
  // Not "<name>.png": the GL graphics names a loaded image by its file's stem, and an atlas
  // named like its built-in skeleton would be found in the skeleton's place.
  std::string f = s.file;
  // Five is the length of ".json": "anim/cat.json" becomes "anim/cat_atlas.png". skeleton_document
  // relies on the "_atlas.png" ending when it takes the name back out.
  return f.substr(0, f.size() - 5) + "_atlas.png";
}

namespace {

// Both the region images and the atlas rectangles take their size from here, so the default of 128
// applies to both alike.
int cell_size(const std::string& where, const json& b) {
  return b.contains("cell") ? positive_int(where, b, "cell") : 128;
}

// Keys of a ready-made motion over an animation of `n` frames: {channel, keys}.
std::pair<std::string, json> motion_keys(const std::string& where, const json& m, int n) {
  // A bare name is wrapped into the object form, so both ways of writing a motion pass the same
  // checks and get the same defaults.
  json spec = m.is_string() ? json{{"motion", m}} : m;
  if (!spec.is_object() || !spec.contains("motion") || !spec["motion"].is_string())
    fail(where, "a motion is a name or {\"motion\": name, \"amount\": ..., \"times\": ...}");
  const std::string kind = spec["motion"].get<std::string>();
  struct Def {
    const char* name;
    const char* channel;
    double amount;
    int times;
  };
  // Each row gives the timeline the motion writes, its default amount and its default number of
  // passes. Two motions with the same channel cannot share a bone, which skeleton_document
  // enforces.
  static const Def defs[] = {{"breath", "scale", 0.04, 1}, {"squash", "scale", 0.15, 1}, {"wiggle", "rotate", 8, 2},
                             {"wave", "rotate", 40, 2},    {"clap", "rotate", 30, 2},    {"walk", "translate", 120, 4},
                             {"hop", "translate", 40, 1}};
  const Def* d = nullptr;
  for (const auto& x : defs)
    if (kind == x.name) d = &x;
  if (!d) fail(where, "unknown motion \"" + kind + "\" (breath, squash, wiggle, wave, clap, walk, hop)");
  // A negative amount is allowed and reverses the motion. A fractional "times" is cut to a whole
  // number of passes.
  const double a = number(where, spec, "amount", -10000, 10000, d->amount);
  const int times = static_cast<int>(number(where, spec, "times", 1, 60, d->times));
  json keys = json::array();
  // Places key i of the total on a frame, rounding from the full length each time so errors do not
  // add up. With 30 frames and 8 steps, keys 1, 2 and 3 fall on frames 4, 8 and 11, and key 8 on
  // frame 30.
  auto at = [&](int i, int of) { return static_cast<int>(std::lround(static_cast<double>(n) * i / of)); };
  for (int t = 0; t < times; ++t) {
    const int q = 4 * times;  // four keys per pass
    // The last key of a pass is also the first of the next, so later passes start at 1 to avoid
    // writing that frame twice. Two passes give 5 + 4 = 9 keys.
    for (int k = (t == 0 ? 0 : 1); k <= 4; ++k) {
      const int f = at(4 * t + k, q);
      const double s = k == 1 ? 1 : k == 3 ? -1 : 0;  // the swing at this quarter
      json key = {{"frame", f}};
      const double rise = k == 2 ? 1 : k % 2 ? 0.5 : 0;  // in and out once a pass
      // Worked at the default amounts: breath peaks at x 0.98, y 1.04 and squash at x 1.15, y
      // 0.85, both at k = 2. wave and clap reach their full angle at k = 1 and 3, so twice a pass.
      // walk spreads its distance over all passes: with 4 passes, t = 1 and k = 2 give 120 * 6 /
      // 16 = 45. hop goes through y -28, -40, -28 and back to 0.
      if (kind == "breath") key.update({{"x", 1 - a * rise / 2}, {"y", 1 + a * rise}});
      else if (kind == "squash") key.update({{"x", 1 + a * (k == 2)}, {"y", 1 - a * (k == 2)}});
      else if (kind == "wiggle") key["angle"] = a * s;
      else if (kind == "wave" || kind == "clap") key["angle"] = a * (k % 2);
      else if (kind == "walk") key.update({{"x", a * (4 * t + k) / q}, {"y", -a / 12 * (k % 2)}});
      else if (kind == "hop") key.update({{"x", 0}, {"y", k == 0 || k == 4 ? 0.0 : -a * (k == 2 ? 1 : 0.7)}});
      keys.push_back(key);
    }
  }
  return {d->channel, keys};
}

}  // namespace

// Reads each region as a one-frame image through read_image, so regions obey the same rules as
// ordinary images. The results follow the order of items(), which skeleton_document also uses to
// number the cells.
std::vector<ImageSpec> skeleton_region_images(const SkeletonSpec& sk) {
  const std::string where = sk.build.value("where", sk.file);
  const int cell = cell_size(where, sk.build);
  if (!sk.build.contains("regions") || !sk.build["regions"].is_object() || sk.build["regions"].empty())
    fail(where, "a made skeleton needs \"regions\": its pictures by name");
  std::vector<ImageSpec> out;
  for (const auto& [name, r] : sk.build["regions"].items()) {
    if (!r.is_object()) fail(where, "region \"" + name + "\" is an image entry without size");
    // Works on a copy, since the size and frame count are set here and replace whatever the region
    // gives. The made-up name has no slash and so passes check_name as a built-in name.
    json e = r;
    e["width"] = e["height"] = cell;
    e["frames"] = 1;
    out.push_back(read_image(where + " region \"" + name + "\"", "region_" + std::to_string(out.size()), e));
  }
  return out;
}

// Builds the skeleton's JSON from its "make" object: places the regions in the atlas, copies the
// parts written by hand and turns named motions into key lists. sk is not changed, so it can be
// called once as a check and again for the result.
json skeleton_document(const SkeletonSpec& sk) {
  const std::string where = sk.build.value("where", sk.file);
  const int cell = cell_size(where, sk.build);
  json doc = json::object();
  std::string stem = skeleton_atlas_path(sk);
  // Keeps the file name alone. Without a slash rfind gives npos, and adding 1 wraps it to 0, so
  // the whole text stays.
  stem = stem.substr(stem.rfind('/') + 1);
  // Ten is the length of "_atlas.png", so a skeleton without a built-in name takes its file's:
  // "cat_atlas.png" gives "cat".
  doc["name"] = sk.name.empty() ? stem.substr(0, stem.size() - 10) : sk.name;
  json regions = json::object();
  int i = 0;
  // The cells stand in one row as [x, y, width, height]. With cells of 128 and a pad of 2 the step
  // is 132, so x runs 2, 134, 266 and y stays 2.
  for (const auto& [name, r] : sk.build["regions"].items())
    regions[name] = {(cell + 2 * kAtlasPad) * i++ + kAtlasPad, kAtlasPad, cell, cell};
  doc["atlas"] = {{"image", stem}, {"regions", regions}};
  for (const char* k : {"bones", "slots", "skins"}) {
    if (!sk.build.contains(k)) fail(where, std::string("a made skeleton needs \"") + k + "\"");
    doc[k] = sk.build[k];
  }
  // A copy, because the loop below adds timelines and erases "motions"; sk.build keeps the motions
  // for a later call.
  json anims = sk.build.value("animations", json::object());
  if (!anims.is_object()) fail(where, "\"animations\" is an object by name");
  for (auto& [name, a] : anims.items()) {
    if (!a.is_object() || !a.contains("frames") || !a["frames"].is_number_integer() || a["frames"].get<int>() < 1)
      fail(where, "animation \"" + name + "\" needs \"frames\", its length");
    // An animation without motions goes into the result as written, once its length is checked.
    if (!a.contains("motions")) continue;
    if (!a["motions"].is_object()) fail(where, "\"motions\" is an object: bone -> motion or list of motions");
    for (const auto& [bone, ms] : a["motions"].items()) {
      json list = ms.is_array() ? ms : json::array({ms});
      for (const auto& m : list) {
        auto [channel, keys] = motion_keys(where + " animation \"" + name + "\" bone \"" + bone + "\"", m,
                                           a["frames"].get<int>());
        // Creates the bone's entry if the animation has none. Timelines written by hand stay, but
        // a motion may not fill a channel already there: breath with wiggle works, breath with
        // squash fails as both write "scale".
        json& b = a["bones"][bone];
        if (b.contains(channel))
          fail(where, "animation \"" + name + "\" bone \"" + bone + "\" has two " + channel + " timelines");
        b[channel] = keys;
      }
    }
    // Erased after the loop, which still walks this object while it adds the bones.
    a.erase("motions");
  }
  doc["animations"] = anims;
  if (sk.build.contains("default_animation")) doc["default_animation"] = sk.build["default_animation"];
  return doc;
}

std::string ImageSpec::output_path() const { return is_built_in_name(name) ? "img/" + name + ".png" : name; }

std::string SoundSpec::output_path() const { return is_built_in_name(name) ? "sounds/" + name + ".ogg" : name; }

// Accepts six or eight hex digits in either case. "#ff8000" gives 255, 128, 0 with full opacity;
// two more digits set the alpha.
Rgba parse_colour(const std::string& text) {
  auto hex = [&](std::size_t i) {
    auto digit = [&](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      throw ManifestError("bad colour \"" + text + "\" (\"#RRGGBB\" or \"#RRGGBBAA\")");
    };
    return static_cast<std::uint8_t>(digit(text[i]) * 16 + digit(text[i + 1]));
  };
  // The length must be settled before hex is called, since hex reads two characters at fixed
  // positions without a test of its own.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    throw ManifestError("bad colour \"" + text + "\" (\"#RRGGBB\" or \"#RRGGBBAA\")");
  Rgba c{hex(1), hex(3), hex(5), 255};
  if (text.size() == 9) c.a = hex(7);
  return c;
}

// Adds the entries of one manifest to into. Sections are optional, and the first bad entry throws;
// into then keeps what was added before it, so a caller should not use it after a failure.
void read_manifest(const nlohmann::json& doc, const std::string& origin, Manifest& into) {
  if (!doc.is_object()) fail(origin, "a manifest is a JSON object");
  // Holds output paths, not names, because a built-in name and a written path can mean the same
  // file: image "cat" and image "img/cat.png" clash. It starts from the images, sounds, curves and
  // videos that earlier calls left in into.
  std::set<std::string> taken;
  for (const auto& i : into.images) taken.insert(i.output_path());
  for (const auto& s : into.sounds) taken.insert(s.output_path());
  for (const auto& c : into.curves) taken.insert(c.output_path());
  for (const auto& v : into.videos) taken.insert(v.path);
  auto claim = [&](const std::string& where, const std::string& out) {
    if (!taken.insert(out).second) fail(where, "another entry already makes " + out);
  };

  for (const auto& [name, v] : section(doc, origin, "images").items()) {
    std::string where = origin + " images \"" + name + "\"";
    into.images.push_back(read_image(where, name, v));
    claim(where, into.images.back().output_path());
  }
  for (const auto& [name, v] : section(doc, origin, "sounds").items()) {
    std::string where = origin + " sounds \"" + name + "\"";
    into.sounds.push_back(read_sound(where, name, v));
    claim(where, into.sounds.back().output_path());
  }
  for (const auto& [name, v] : section(doc, origin, "videos").items()) {
    std::string where = origin + " videos \"" + name + "\"";
    // A video has no built-in form: the name is the output path itself, so "intro.mp4" is accepted
    // without a slash and gets no folder in front.
    if (!is_safe_relative_path(name) || !ends_with(name, ".mp4"))
      fail(where, "a video is named by its relative path under the asset dir, ending with .mp4");
    if (!v.is_object()) fail(where, "a video is an object");
    // Unlike number, this treats a missing key as an error, so size and frame rate have no
    // defaults.
    auto whole = [&](const char* key, int lo, int hi) {
      if (!v.contains(key) || !v[key].is_number_integer() || v[key].get<int>() < lo || v[key].get<int>() > hi)
        fail(where, std::string("\"") + key + "\" is a whole number from " + std::to_string(lo) + " to " +
                        std::to_string(hi));
      return v[key].get<int>();
    };
    VideoSpec vid;
    vid.path = name;
    vid.width = whole("width", 16, 4096);
    vid.height = whole("height", 16, 4096);
    if (vid.width % 2 || vid.height % 2) fail(where, "\"width\" and \"height\" are even");
    vid.fps = whole("fps", 1, 120);
    // Zero is excluded and the key is required, neither of which number can express. The time
    // counts for each colour, so three colours at 2 seconds make 6 in total.
    if (!v.contains("seconds") || !v["seconds"].is_number() || v["seconds"].get<double>() <= 0 ||
        v["seconds"].get<double>() > 60)
      fail(where, "\"seconds\" (per colour) is above 0 and at most 60");
    vid.seconds = v["seconds"].get<double>();
    if (!v.contains("colours") || !v["colours"].is_array() || v["colours"].empty())
      fail(where, "\"colours\" is a list of \"#RRGGBB\" colours");
    for (const auto& c : v["colours"]) {
      if (!c.is_string()) fail(where, "\"colours\" is a list of \"#RRGGBB\" colours");
      try {
        vid.colours.push_back(parse_colour(c.get<std::string>()));
      } catch (const ManifestError& e) {
        fail(where, e.what());
      }
    }
    vid.source = v;
    claim(where, vid.path);
    into.videos.push_back(std::move(vid));
  }
  for (const auto& [name, v] : section(doc, origin, "skeletons").items()) {
    std::string where = origin + " skeletons \"" + name + "\"";
    // An entry either points to a skeleton file or has one made from "make". A built-in name
    // allows both and needs "file" in each case; a path must be made, and its name is the file.
    const bool made = v.is_object() && v.contains("make");
    SkeletonSpec sk;
    if (is_built_in_name(name)) {
      check_name(where, name, {});
      if (!v.is_object() || !v.contains("file") || !v["file"].is_string() ||
          !is_safe_relative_path(v["file"].get<std::string>()))
        fail(where, "a skeleton is {\"file\": relative path of its JSON under the asset dir}");
      sk.name = name;
      sk.file = v["file"].get<std::string>();
    } else {
      if (!made) fail(where, "only built-in skeletons are listed; a path needs no entry unless it is made");
      check_name(where, name, {".json"});
      if (v.contains("file")) fail(where, "a skeleton made at a path has no \"file\"");
      sk.file = name;
    }
    // Names are compared when this entry has one, since skeletons made at a path all have an empty
    // name and would match each other. Files are compared when this one is made, so two built-in
    // names that are not made may point to the same file.
    for (const auto& s : into.skeletons)
      if ((!sk.name.empty() && s.name == sk.name) || (made && s.file == sk.file)) fail(where, "listed twice");
    if (made) {
      sk.build = v["make"];
      if (!sk.build.is_object()) fail(where, "\"make\" is an object");
      // Stored inside build so that skeleton_document and skeleton_region_images, which get just
      // the spec, can name the entry in their errors. It has to be set before the check below.
      sk.build["where"] = where;
      // A made skeleton writes two files, so its JSON and its atlas are both claimed.
      claim(where, sk.file);
      claim(where, skeleton_atlas_path(sk));
      skeleton_document(sk);  // checks the motions now, with the entry's name
    }
    into.skeletons.push_back(std::move(sk));
  }
  for (const auto& [name, v] : section(doc, origin, "curves").items()) {
    std::string where = origin + " curves \"" + name + "\"";
    check_name(where, name, {".json"});
    std::string why;
    // The curve reader is given ordered_json, a different type, so the value goes through text to
    // get there. The parsed curve is used as a check and dropped; the spec keeps the JSON.
    if (!plat::Curve::from_json(nlohmann::ordered_json::parse(v.dump()), &why)) fail(where, why);
    into.curves.push_back({name, v});
    claim(where, into.curves.back().output_path());
  }
}

// Gives the corners of cell k, counted from 0 row by row, as left, top, right, bottom. For k = 4,
// n = 5, w = 200, h = 120 there are 3 columns and 2 rows, the inner area is 184 by 92 from (8,
// 20), and the result is 69, 66, 130, 112.
GridCell grid_cell(int k, int n, int w, int h) {
  // The smallest column count whose square holds n cells. An n below 1 is treated as 1, which
  // keeps the divisions by cols and rows valid.
  const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(std::max(1, n)))));
  const int rows = (std::max(1, n) + cols - 1) / cols;
  const int side = 8, top = std::min(28, h / 6);
  const int iw = w - 2 * side, ih = h - top - side;
  const int c = k % cols, r = k / cols;
  // Multiplying before dividing spreads the rounding over the grid, and a cell's right edge uses
  // the same formula as the next one's left edge, so neighbours meet without a gap or an overlap.
  return {side + iw * c / cols, top + ih * r / rows, side + iw * (c + 1) / cols, top + ih * (r + 1) / rows};
}

}  // namespace asset_gen
