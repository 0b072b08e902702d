#pragma once
// The readable sources of the stand-in assets: the JSON manifests under assets/ with their
// sections "images", "sounds", "skeletons", "curves" and "videos" (format in docs/assets.md).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace asset_gen {

// Bad manifest content; the message names the manifest entry.
class ManifestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

// `none` leaves the frame clear (a picture alone); `arrow_button` is a disc with a white
// arrow; `scene` paints a background, `wheel` a ring of coloured slices, `ridges` a ridged strip;
// `half_ring` the upper half of a ring; `stripes` the palette's colours side by side;
// `polygon` fills the entry's `polygons`, `grain` draws wood grain and edges inside them.
enum class Shape {
  none, rect, round_rect, circle, frame, arrow, arrow_button, scene, wheel, ridges, polygon, grain, half_ring, stripes
};

enum class Scene { meadow, sea, sky, room, night, beach, road, asphalt, grass, hill, chequer };

// One emoji picture placed in a frame, with its recolouring.
struct PictureLayer {
  std::string glyphs;       // one glyph sequence, UTF-8
  double x = 0.5, y = 0.5;  // centre, as shares of the frame's width and height
  double scale = 1;         // 1 fits the frame inside its margin
  std::optional<Rgba> tint, silhouette;
  bool grey = false, shading = false, mirror = false;
  int outline = 0;          // pixels of a dark edge around the picture
  double angle = 0;         // degrees, counter-clockwise
  double turn = 0;          // degrees added over the strip (frame f of n: turn * f / n)
  double pulse = 0;         // scale swings by this share, once over the strip
};

// Cell k of a grid of n cells laid over a w x h frame: ceil(sqrt(n)) columns, rows as
// needed, inside a margin (a wider band at the top). Pixels [x0, x1) x [y0, y1).
struct GridCell {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
GridCell grid_cell(int k, int n, int w, int h);
// The clear pixels round each region cell, under the outline's borders.
inline constexpr int kGridGap = 3;

// A name without "/" is a built-in asset listed in the index ("spr_banner"); a name with "/"
// is a file path under the asset dir that the game opens itself ("sd/bg/3.png").
bool is_built_in_name(const std::string& name);

// A relative path of plain segments: no leading "/", no "." or ".." segment, no "\".
bool is_safe_relative_path(const std::string& path);

struct ImageSpec {
  std::string name;
  int width = 0, height = 0;  // one frame, pixels
  int frames = 1;
  bool centre_origin = true;  // origin at (width div 2, height div 2)
  int xorig = 0, yorig = 0;   // pixels, when not centred
  std::vector<Rgba> colours;  // one per frame
  std::vector<Shape> shapes;  // one per frame
  std::vector<std::vector<PictureLayer>> layers;  // one list per frame, drawn over the shape
  double margin = 0;          // share of the frame kept clear around the pictures
  Scene scene = Scene::sky;   // for Shape::scene
  std::vector<Rgba> palette;  // optional colours of the scene or the wheel's slices
  double turn = 0;            // the wheel's degrees over the strip
  bool ad_mark = false;       // "Ad" in the corner of filled frames: a stand-in advert
  int edge = 0;               // a `frame`'s width in pixels; 0: 8 % of its smaller side
  std::optional<Rgba> border;  // an edge in this colour round a filled rounded rectangle
  // Convex outlines in frame pixels, for the polygon and grain shapes; their union is the shape.
  std::vector<std::vector<std::pair<double, double>>> polygons;
  std::string label;          // drawn on every frame, with the frame number when there are several
  std::vector<std::string> frame_labels;  // one per frame, drawn as written; empty: `label`
  // Region layout: frame k of n fills cell k of the grid of n cells (grid_cell) in `colours`.
  bool regions = false;
  // Outline layout: frame f draws the borders of a grid of outline_cells[f] cells in
  // `colours`, with the number f + 1 in its top band.
  std::vector<int> outline_cells;

  // Whether the frame shows a picture or a painting, which never carries a label.
  bool pictured(int frame) const {
    return !layers[frame].empty() || shapes[frame] == Shape::scene || shapes[frame] == Shape::wheel ||
           shapes[frame] == Shape::stripes;
  }
  nlohmann::json source;      // the entry as written, to tell whether it changed

  // Where the strip goes, relative to the asset dir: "img/<name>.png" or the path itself.
  std::string output_path() const;
};

struct SoundSpec {
  std::string name;
  std::string group = "game";
  double freq = 440;  // tone, Hz; also the fallback when speech cannot be made
  int ms = 400;       // tone length, milliseconds
  std::string say;    // spoken text; empty for a plain tone
  std::vector<double> notes;  // a tune: these pitches in turn, `ms` each (0 is a rest)
  bool noise = false;         // a hiss of `ms` milliseconds
  std::string voice = "en";
  nlohmann::json source;

  // "sounds/<name>.ogg" or the path itself (".ogg" or ".wav").
  std::string output_path() const;
};

// A built-in skeleton: its name and its JSON file relative to the asset dir. The files
// themselves are shipped sources (or generated images) at that path.
struct SkeletonSpec {
  std::string name;      // empty for a skeleton made only at a path
  std::string file;
  nlohmann::json build;  // when not null: the skeleton to make (docs/assets.md), its atlas from pictures
};

// An animation curve (docs/curve-format.md), checked by the game's own reader.
struct CurveSpec {
  std::string name;  // built-in name or path
  nlohmann::json document;

  // "curves/<name>.json" or the path itself.
  std::string output_path() const;
};

// A stand-in video: solid colours one after another, `seconds` each. Named by its path
// under the asset dir ("qb_promo.mp4"), which the game opens itself.
struct VideoSpec {
  std::string path;
  int width = 0, height = 0;  // even, 16 to 4096
  int fps = 30;
  double seconds = 1;  // per colour
  std::vector<Rgba> colours;
  nlohmann::json source;
};

struct Manifest {
  std::vector<ImageSpec> images;
  std::vector<SoundSpec> sounds;
  std::vector<SkeletonSpec> skeletons;
  std::vector<CurveSpec> curves;
  std::vector<VideoSpec> videos;
};

// Adds the entries of one manifest document; `origin` names the manifest in messages.
// Throws ManifestError on a bad or duplicate entry.
void read_manifest(const nlohmann::json& doc, const std::string& origin, Manifest& into);

// "#RRGGBB" or "#RRGGBBAA"; throws ManifestError otherwise.
Rgba parse_colour(const std::string& text);

// The image entries of a made skeleton's atlas regions, one frame per region, and its
// JSON in the skeleton format with ready-made motions turned into keys.
std::vector<ImageSpec> skeleton_region_images(const SkeletonSpec& s);
std::string skeleton_atlas_path(const SkeletonSpec& s);
// Pixels around each atlas cell, copies of its edge, so that filtering never reaches a neighbour.
extern const int kAtlasPad;  // the JSON's path, "_atlas.png" for ".json"
nlohmann::json skeleton_document(const SkeletonSpec& s);

}  // namespace asset_gen
