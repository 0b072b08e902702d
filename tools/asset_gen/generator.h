#pragma once
// One run of the stand-in generator: reads the manifests, ships the files kept under the
// source folder, draws and encodes the stand-ins that no shipped file replaces, and writes
// the indexes "sprites.json", "sounds.json" and "skeletons.json" into the asset dir.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace asset_gen {

// A run that cannot finish (unreadable manifest, real art of the wrong size, a failed write).
class GenerateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Options {
  std::filesystem::path source_dir;  // assets/: manifests at the top, shipped files in its folders
  std::filesystem::path out_dir;     // the asset dir the game reads
  std::filesystem::path font;        // label font; empty leaves labels out
  std::filesystem::path emoji_font;  // colour emoji font of pictures; without it pictures fall back to shapes
  bool all_labels = false;           // debugging: every image carries its entry's name
  std::filesystem::path contact_sheet;  // optional: one PNG with every image's first frame and name
  std::vector<std::filesystem::path> manifests;
  std::filesystem::path stamp;    // optional: rewritten at the end of every good run
  std::filesystem::path depfile;  // optional: the inputs read, as a make rule for `stamp`
};

struct Report {
  std::vector<std::string> made, kept, removed;  // output paths relative to the asset dir
  std::vector<std::string> warnings;
};

// Throws GenerateError, or ManifestError for a bad manifest entry.
Report generate(const Options& options);

}  // namespace asset_gen
