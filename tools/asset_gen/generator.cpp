/*
 * Fills the output folder from the manifests: a file shipped under the source folder is copied,
 * and otherwise a picture, sound, video, curve or skeleton is generated for the entry. generate()
 * hands the work to one Run, whose go() reads the manifests, finds the shipped files and then
 * works kind by kind. A maker notes a shipped file it uses in claimed_, so the later loop copies
 * just the leftovers. output() skips work whose key the cache already holds. Indexes, stale
 * removal and the cache record follow, with the stamp last, so a run that throws GenerateError
 * leaves the stamp as it was.
 */
#include "tools/asset_gen/generator.h"

#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "tools/asset_gen/manifest.h"
#include "tools/asset_gen/output_cache.h"
#include "tools/asset_gen/painter.h"
#include "tools/asset_gen/sound_maker.h"
#include "tools/asset_gen/video_maker.h"

namespace asset_gen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The generator's own build goes into every key, so that a change in how stand-ins are
// drawn or encoded makes them all again.
std::string maker_identity() {
  // A static, so the running program is read and hashed once per process. If the link cannot be
  // opened, the hash stays at its starting value and keys no longer tell one build from another.
  static const std::string id = [] {
    std::ifstream f("/proc/self/exe", std::ios::binary);
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    char buf[1 << 16];
    // The last block is usually short, so read() reports failure though bytes arrived. The
    // gcount() test lets them into the hash, and the break below then ends the loop.
    while (f.read(buf, sizeof buf) || f.gcount() > 0) {
      // Without the cast, bytes from 0x80 up could be negative and would flip the upper bits of
      // the hash as well.
      for (std::streamsize i = 0; i < f.gcount(); ++i) h = (h ^ static_cast<unsigned char>(buf[i])) * 1099511628211ull;
      if (!f) break;
    }
    std::ostringstream s;
    s << std::hex << h;
    return s.str();
  }();
  return id;
}

struct Shipped {
  // Sorted by path, so copies, warnings and the file part of the depfile come in the same order on
  // each run.
  std::map<std::string, fs::path> files;  // path under the asset dir -> source file
  std::vector<fs::path> dirs;             // every folder looked at, so that added files count as changes
};

// Every file in the folders under the source dir; the top level holds the build's own files.
Shipped find_shipped(const fs::path& source_dir, std::vector<std::string>& warnings) {
  Shipped out;
  out.dirs.push_back(source_dir);
  std::error_code ec;
  // Errors go into ec and end the loop, and the check after it turns them into an exception. A
  // half-read folder is thus not taken for a full list, which would let generated files replace
  // real art.
  for (auto it = fs::recursive_directory_iterator(source_dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    // Names with a leading dot are passed over. For a folder the recursion must be switched off
    // before the loop steps on, or its contents would still be visited.
    if (p.filename().string().front() == '.') {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_directory()) {
      out.dirs.push_back(p);
      continue;
    }
    // At the top only videos are shipped; everything else there is a manifest.
    if (!it->is_regular_file() || (it.depth() == 0 && p.extension() != ".mp4")) continue;
    // Forward slashes on any platform, because these strings are looked up against the output
    // paths of the manifest entries.
    std::string rel = p.lexically_relative(source_dir).generic_string();
    if (!is_safe_relative_path(rel)) {
      warnings.push_back("skipped " + p.string() + ": not a plain relative path");
      continue;
    }
    out.files[rel] = p;
  }
  if (ec) throw GenerateError("cannot read " + source_dir.string() + ": " + ec.message());
  return out;
}

// Stands for a file by path, size and time without reading it, so a change that keeps both size
// and time goes unnoticed. A file that cannot be examined still gives a key, built from the error
// values, and does not throw.
std::string copy_key(const fs::path& from) {
  std::error_code ec;
  auto size = fs::file_size(from, ec);
  auto time = fs::last_write_time(from, ec).time_since_epoch().count();
  return std::string("copy ") + from.string() + " " + std::to_string(size) + " " + std::to_string(time);
}

json read_json(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw GenerateError("cannot read " + path.string());
  std::ostringstream s;
  s << f.rdbuf();
  // With exceptions off, a parse error gives a discarded value, so the message can name the file.
  json doc = json::parse(s.str(), nullptr, false);
  if (doc.is_discarded()) throw GenerateError(path.string() + ": not valid JSON");
  return doc;
}

std::string depfile_escape(const fs::path& p) {
  std::string out;
  for (char c : p.string()) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The state of one run. Its sets and report only grow, so go() is meant to be called once per
// object.
class Run {
 public:
  explicit Run(const Options& o)
      : o_(o),
        cache_(o.out_dir),
        painter_(PainterFonts{o.font, o.emoji_font, o.all_labels}),
        sounds_(o.out_dir / ".stand_in_tmp") {}

  Report go() {
    Manifest m;
    // All manifests are read into one Manifest, so the steps below see the entries of every file
    // together.
    for (const auto& path : o_.manifests) read_manifest(read_json(path), path.filename().string(), m);
    // An empty font path means none was asked for and gives no warning; a path that was given but
    // cannot be used does.
    if (!o_.font.empty() && !painter_.has_font())
      report_.warnings.push_back("font " + o_.font.string() + " not found: images get no labels");
    // An image has pictures if at least one of its inner layer lists is not empty.
    auto pictured = [](const ImageSpec& i) {
      return std::any_of(i.layers.begin(), i.layers.end(), [](const auto& l) { return !l.empty(); });
    };
    bool any_picture = std::any_of(m.images.begin(), m.images.end(), pictured);
    for (const auto& sk : m.skeletons)
      if (!sk.build.is_null())
        for (const auto& r : skeleton_region_images(sk)) any_picture = any_picture || pictured(r);
    // Asked once for the whole run, so many pictures without the font still give a single warning.
    if (any_picture && !painter_.has_emoji())
      report_.warnings.push_back("emoji font " +
                                 (o_.emoji_font.empty() ? std::string("not given") : o_.emoji_font.string() + " not found") +
                                 " (fonts-noto-color-emoji): pictures fall back to their entry's shape");
    // Has to come before the makers below, since each looks here first for a real file at its
    // path.
    shipped_ = find_shipped(o_.source_dir, report_.warnings);

    json sprites = json::object(), sounds = json::object(), skeletons = json::object(), curves = json::object();
    for (const auto& img : m.images) image(img, sprites);
    for (const auto& snd : m.sounds) sound(snd, sounds);
    for (const auto& c : m.curves) curve(c, curves);
    for (const auto& vid : m.videos) video(vid);
    for (const auto& sk : m.skeletons)
      if (!sk.build.is_null()) make_skeleton(sk);
    // What no entry claimed is copied too. Files under img/ and sounds/ get a warning, as the
    // index rows come from manifest entries alone.
    for (const auto& [rel, from] : shipped_.files) {
      if (claimed_.count(rel)) continue;
      if (rel.rfind("img/", 0) == 0 || rel.rfind("sounds/", 0) == 0)
        report_.warnings.push_back(rel + " is shipped, but no manifest entry names it, so it is not in the index");
      ship(rel, from);
    }
    for (const auto& sk : m.skeletons) {
      if (sk.name.empty()) continue;
      // This check must wait for the loop above: a skeleton without a build is not made here, so
      // its file can only get into produced_ by being copied as a shipped one.
      if (!produced_.count(sk.file))
        throw GenerateError("skeleton \"" + sk.name + "\": " + sk.file + " is not under " + o_.source_dir.string());
      skeletons[sk.name] = {{"file", sk.file}};
    }

    index("sprites.json", {{"images", sprites}});
    // Reads the finished PNG files back from the output folder, so it has to follow the images and
    // the skeletons.
    if (!o_.contact_sheet.empty()) contact_sheet(m);
    index("sounds.json", {{"sounds", sounds}});
    index("skeletons.json", {{"skeletons", skeletons}});
    if (!curves.empty()) index("curves.json", {{"curves", curves}});
    // Comes after the output() and index() calls, which record the paths this run still uses.
    // Failing to save that record is only a warning, because the outputs themselves are in place.
    report_.removed = cache_.remove_stale();
    if (!cache_.save()) report_.warnings.push_back("cannot save the record of outputs");

    std::error_code ec;
    fs::remove_all(o_.out_dir / ".stand_in_tmp", ec);
    write_depfile();
    // The stamp is the target of the depfile, so it is written last and on each full run, even
    // when no output changed. After an exception it keeps its old time.
    if (!o_.stamp.empty()) {
      std::ofstream f(o_.stamp, std::ios::trunc);
      f << "stand-in assets\n";
      // Writes are buffered, so a full disk may only show up at the flush.
      if (!f.flush()) throw GenerateError("cannot write " + o_.stamp.string());
    }
    return report_;
  }

 private:
  // Makes the output unless the record says it already stands for `key`.
  template <typename Make>
  void output(const std::string& rel, const std::string& key, Make make) {
    // Noted before the cache is asked, so that kept files count as produced as well.
    produced_.insert(rel);
    if (cache_.fresh(rel, key)) {
      report_.kept.push_back(rel);
      cache_.record(rel, key);
      return;
    }
    std::string final_key = key;
    // On failure nothing is recorded for this key, so a later run does not take the output for
    // finished.
    if (!make(o_.out_dir / rel, final_key)) throw GenerateError("cannot write " + (o_.out_dir / rel).string());
    cache_.record(rel, final_key);
    report_.made.push_back(rel);
  }

  void ship(const std::string& rel, const fs::path& from) {
    // The key begins with "copy ", unlike the keys of generated files, so adding or removing real
    // art changes the key and replaces the output.
    output(rel, copy_key(from), [&](const fs::path& to, std::string&) { return copy_atomic(from, to); });
  }

  // Writes the image and, for a built-in name, its row in the sprite index. An entry named by a
  // path gets the file but no row.
  void image(const ImageSpec& img, json& sprites) {
    const std::string rel = img.output_path();
    int frame_w = img.width, frame_h = img.height;
    auto real = shipped_.files.find(rel);
    if (real != shipped_.files.end()) {
      claimed_.insert(rel);
      ship(rel, real->second);
      // Only the index needs the frame size, so a shipped image without a row is copied without
      // being decoded.
      if (is_built_in_name(img.name)) real_size(img, real->second, frame_w, frame_h);
    } else {
      // Holds all that shapes the painting: this build, the entry's own JSON and the fonts. A new
      // font therefore repaints all generated images.
      std::string key = "image " + maker_identity() + " " + img.source.dump() + fonts_key();
      output(rel, key, [&](const fs::path& to, std::string&) {
        Surface strip = painter_.paint(img);
        return strip && save_png(strip.get(), to);
      });
    }
    if (!is_built_in_name(img.name)) return;
    // A centred origin follows the real frame size: a shipped strip 200 wide with 4 frames has
    // frames of 50 and an origin of 25. Origins given as numbers are taken from the manifest
    // unscaled.
    sprites[img.name] = {
        {"file", rel},
        {"frames", img.frames},
        {"xorig", img.centre_origin ? frame_w / 2 : img.xorig},
        {"yorig", img.centre_origin ? frame_h / 2 : img.yorig},
        {"width", frame_w},
        {"height", frame_h},
    };
  }

  // Asks whether the font was loaded and not just whether a path is set. A font installed later
  // turns "none" into a copy key, and the pictures are painted again.
  std::string fonts_key() const {
    return std::string(" font ") + (painter_.has_font() ? copy_key(o_.font) : "none") + " emoji " +
           (painter_.has_emoji() ? copy_key(o_.emoji_font) : "none") + (o_.all_labels ? " labels" : "");
  }

  // A skeleton made from pictures: its atlas, one cell per region, and its JSON beside it.
  // Real files at either path win, as for images.
  void make_skeleton(const SkeletonSpec& sk) {
    const std::string atlas = skeleton_atlas_path(sk);
    const auto regions = skeleton_region_images(sk);
    // The two files are looked up separately, so a shipped atlas can go with a generated JSON and
    // the other way round.
    for (const std::string& rel : {atlas, sk.file}) {
      auto real = shipped_.files.find(rel);
      if (real == shipped_.files.end()) continue;
      claimed_.insert(rel);
      ship(rel, real->second);
    }
    if (!claimed_.count(atlas)) {
      std::string key = "atlas " + maker_identity() + " " + sk.build.dump() + fonts_key();
      output(atlas, key, [&](const fs::path& to, std::string&) {
        // Needs at least one region, and all of them as squares of the same cell size. With a cell
        // of 32 and a pad of 2, for example, the stride would be 36 and the second picture would
        // start at 36 + 2 = 38.
        const int cell = regions.front().width, pad = kAtlasPad, stride = cell + 2 * pad;
        Surface strip(SDL_CreateRGBSurfaceWithFormat(0, stride * static_cast<int>(regions.size()), cell + 2 * pad, 32,
                                                     SDL_PIXELFORMAT_RGBA32));
        if (!strip) return false;
        for (size_t i = 0; i < regions.size(); ++i) {
          const Canvas c = painter_.paint_frame(regions[i], 0);
          Canvas padded(stride, cell + 2 * pad);
          // Clamping repeats the outermost pixels into the border, so filtering at the edge of a
          // cell picks up the region's own colour and not its neighbour's.
          for (int y = 0; y < padded.h; ++y)
            for (int x = 0; x < padded.w; ++x)
              padded.at(x, y) = c.at(std::clamp(x - pad, 0, cell - 1), std::clamp(y - pad, 0, cell - 1));
          put_canvas(strip.get(), static_cast<int>(i) * stride, padded);
        }
        return save_png(strip.get(), to);
      });
      // Stands outside the maker, so an atlas that was kept and not painted again still appears on
      // the contact sheet.
      atlases_.push_back({atlas, static_cast<int>(regions.size())});
    }
    if (!claimed_.count(sk.file)) {
      // The finished text is part of the key, so any change in the build that alters the document
      // writes it anew.
      const std::string text = skeleton_document(sk).dump(1) + "\n";
      output(sk.file, "skeleton " + maker_identity() + " " + text, [&](const fs::path& to, std::string&) {
        std::error_code ec;
        fs::create_directories(to.parent_path(), ec);
        return write_if_changed(to, text) != Write::failed;
      });
    }
  }

  // Every image's first frame on a grid with its name under it, on a chequered ground that
  // shows white and clear pictures alike.
  void contact_sheet(const Manifest& m) {
    struct Item {
      std::string name, rel;
      int frames;
    };
    std::vector<Item> items;
    for (const auto& img : m.images) items.push_back({img.name, img.output_path(), img.frames});
    for (const auto& [rel, frames] : atlases_) items.push_back({rel, rel, 1});  // the whole atlas
    constexpr int kCell = 180, kPic = 150, kCols = 8;
    // Rounds up: 9 items give (9 + 7) / 8 = 2 rows. No items give 0, and the sheet below still
    // gets one row, as a surface needs some height.
    const int rows = (static_cast<int>(items.size()) + kCols - 1) / kCols;
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, kCell * kCols, kCell * std::max(rows, 1), 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) throw GenerateError("cannot make the contact sheet");
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 255, 255, 255, 255));
    for (size_t i = 0; i < items.size(); ++i) {
      const int cx = static_cast<int>(i % kCols) * kCell, cy = static_cast<int>(i / kCols) * kCell;
      for (int y = 0; y < kPic; y += 10)
        for (int x = 0; x < kPic; x += 10) {
          // The 15 pixels on the left centre the 150 wide picture area in its 180 wide cell.
          SDL_Rect r{cx + 15 + x, cy + 4 + y, std::min(10, kPic - x), std::min(10, kPic - y)};
          std::uint8_t v = ((x + y) / 10) % 2 ? 214 : 236;
          SDL_FillRect(sheet.get(), &r, SDL_MapRGBA(sheet->format, v, v, v, 255));
        }
      // An image that does not load leaves its chequered square bare, and its name is still
      // written.
      Surface img(IMG_Load((o_.out_dir / items[i].rel).c_str()));
      if (img) {
        const int fw = img->w / std::max(1, items[i].frames), fh = img->h;
        // The smaller factor fits the whole frame and keeps its proportions: 300 by 100 gives 0.5
        // against 1.5, so it is drawn 150 by 50 and moved down by 50 to sit in the middle.
        const double s = std::min(static_cast<double>(kPic) / fw, static_cast<double>(kPic) / fh);
        SDL_Rect from{0, 0, fw, fh};
        SDL_Rect to{cx + 15 + static_cast<int>((kPic - fw * s) / 2), cy + 4 + static_cast<int>((kPic - fh * s) / 2),
                    std::max(1, static_cast<int>(fw * s)), std::max(1, static_cast<int>(fh * s))};
        // Blending lets the chequered ground show through the clear parts, where a plain copy
        // would overwrite it.
        SDL_SetSurfaceBlendMode(img.get(), SDL_BLENDMODE_BLEND);
        SDL_BlitScaled(img.get(), &from, sheet.get(), &to);
      }
      // The name gets the 26 pixels left below the picture: 180 - 150 - 4.
      painter_.write(sheet.get(), SDL_Rect{cx, cy + kPic + 4, kCell, kCell - kPic - 4}, items[i].name,
                     SDL_Color{20, 20, 20, 255}, 14);
    }
    if (!save_png(sheet.get(), o_.contact_sheet)) throw GenerateError("cannot write " + o_.contact_sheet.string());
  }

  // Real art keeps the manifest's frame count; its frame size comes from the file.
  static void real_size(const ImageSpec& img, const fs::path& file, int& frame_w, int& frame_h) {
    Surface s(IMG_Load(file.c_str()));
    if (!s) throw GenerateError("cannot read the image " + file.string() + ": " + IMG_GetError());
    // A strip 100 wide with 3 frames leaves a remainder of 1 and is refused, since rounding would
    // make each later frame drift. The frame count must not be zero.
    if (s->w % img.frames != 0)
      throw GenerateError(file.string() + ": " + std::to_string(s->w) + " pixels wide is not a whole number of " +
                          std::to_string(img.frames) + " frames (the manifest's \"frames\" for " + img.name + ")");
    frame_w = s->w / img.frames;
    frame_h = s->h;
  }

  void sound(const SoundSpec& snd, json& sounds) {
    const std::string rel = snd.output_path();
    auto real = shipped_.files.find(rel);
    if (real != shipped_.files.end()) {
      claimed_.insert(rel);
      ship(rel, real->second);
    } else {
      std::string key = "sound " + maker_identity() + " " + snd.source.dump();
      // The maker reports a spoken sound that became a tone through fell_back. That still counts
      // as success, so the run goes on with a warning.
      output(rel, key, [&](const fs::path& to, std::string& final_key) {
        bool fell_back = false;
        if (!sounds_.make(snd, to, fell_back)) return false;
        if (fell_back) {
          // Marked, so that the next run tries to speak it again.
          final_key += " spoken as a tone";
          report_.warnings.push_back(snd.name + ": espeak-ng could not speak it; a tone stands in");
        }
        return true;
      });
    }
    if (is_built_in_name(snd.name)) sounds[snd.name] = {{"file", rel}, {"group", snd.group}};
  }

  // A curve is written as its entry gives it; a shipped file at its path wins.
  void curve(const CurveSpec& c, json& curves) {
    const std::string rel = c.output_path();
    auto real = shipped_.files.find(rel);
    if (real != shipped_.files.end()) {
      claimed_.insert(rel);
      ship(rel, real->second);
    } else {
      const std::string text = c.document.dump(1) + "\n";
      // The text is the whole output, so it serves as the key and a new build of the generator
      // does not rewrite curves.
      output(rel, "curve " + text, [&](const fs::path& to, std::string&) {
        std::error_code ec;
        fs::create_directories(to.parent_path(), ec);
        return write_if_changed(to, text) != Write::failed;
      });
    }
    if (is_built_in_name(c.name)) curves[c.name] = {{"file", rel}};
  }

  // Videos get no index row, so there is nothing left to do once a shipped one is copied.
  void video(const VideoSpec& vid) {
    auto real = shipped_.files.find(vid.path);
    if (real != shipped_.files.end()) {
      claimed_.insert(vid.path);
      ship(vid.path, real->second);
      return;
    }
    std::string key = "video " + maker_identity() + " " + vid.source.dump();
    output(vid.path, key, [&](const fs::path& to, std::string&) {
      std::string error;
      if (write_colour_video(to, vid.width, vid.height, vid.fps, vid.colours, vid.seconds, error)) return true;
      report_.warnings.push_back(vid.path + ": " + error);
      return false;
    });
  }

  // Goes round the cache check: the text is built on each run and written only where it differs.
  // The fixed key is there to record the path as one still in use.
  void index(const std::string& rel, const json& doc) {
    if (write_if_changed(o_.out_dir / rel, doc.dump(2) + "\n") == Write::failed)
      throw GenerateError("cannot write " + (o_.out_dir / rel).string());
    produced_.insert(rel);
    cache_.record(rel, "index");
  }

  void write_depfile() {
    // The rule needs the stamp as its target, so without one no depfile is written.
    if (o_.depfile.empty() || o_.stamp.empty()) return;
    std::ostringstream d;
    d << depfile_escape(o_.stamp) << ":";
    std::vector<fs::path> inputs(o_.manifests.begin(), o_.manifests.end());
    // A folder's own time changes when a file is added or removed, which the list of known files
    // alone could not show.
    inputs.insert(inputs.end(), shipped_.dirs.begin(), shipped_.dirs.end());
    for (const auto& [rel, from] : shipped_.files) inputs.push_back(from);
    if (painter_.has_font()) inputs.push_back(o_.font);
    if (painter_.has_emoji()) inputs.push_back(o_.emoji_font);
    // Absolute paths keep the rule valid whatever folder the build tool runs in.
    for (const auto& p : inputs) d << " \\\n  " << depfile_escape(fs::absolute(p));
    d << "\n";
    if (write_if_changed(o_.depfile, d.str()) == Write::failed)
      throw GenerateError("cannot write " + o_.depfile.string());
  }

  // Held by reference, so the caller's options must outlive the Run.
  const Options& o_;
  OutputCache cache_;
  Painter painter_;
  SoundMaker sounds_;
  Shipped shipped_;
  std::set<std::string> claimed_;   // shipped files that replace a stand-in
  std::set<std::string> produced_;  // every output of this run
  std::vector<std::pair<std::string, int>> atlases_;  // made skeleton atlases and their cells
  Report report_;
};

}  // namespace

Report generate(const Options& options) {
  std::error_code ec;
  // Comes before Run is built, because its members receive this folder in the constructor. A
  // folder that already exists is no error.
  fs::create_directories(options.out_dir, ec);
  if (ec) throw GenerateError("cannot make " + options.out_dir.string() + ": " + ec.message());
  return Run(options).go();
}

}  // namespace asset_gen
