// The shipped asset dir of this build against the project's manifests: every built-in image
// loads with the size and frame count its index entry gives, stand-ins carry their colours,
// and every sound of the index decodes.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/gl_display.h"
#include "tools/asset_gen/manifest.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kAssets = COLOURS_TEST_ASSET_DIR;
const fs::path kSources = COLOURS_TEST_ASSET_SOURCE_DIR;

// Uses EXPECT because ASSERT cannot return from a function that has a value to give back. A file
// that fails to parse comes back as a discarded value rather than an exception.
json read_json(const fs::path& p) {
  std::ifstream f(p);
  EXPECT_TRUE(f) << p;
  return json::parse(f, nullptr, false);
}

// Every manifest the build hands to the generator (a "|"-separated list).
asset_gen::Manifest project_manifest() {
  // All manifests are read into the same object, so the tests see their entries together, as one
  // project.
  asset_gen::Manifest m;
  std::stringstream list(COLOURS_TEST_ASSET_MANIFESTS);
  for (std::string path; std::getline(list, path, '|');)
    asset_gen::read_manifest(read_json(path), fs::path(path).filename().string(), m);
  return m;
}

asset_gen::Rgba pixel(const std::vector<std::uint8_t>& px, int w, int x, int y) {
  // Pixels lie row by row, 4 bytes each: at width 20, the pixel at x 3, y 2 starts at byte (2 * 20
  // + 3) * 4 = 172.
  const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// A file at the same relative path in the source folder overrides the generated one, so the
// manifest's size, colour and length no longer apply to it.
bool replaced_by_real_art(const std::string& rel) { return fs::exists(kSources / rel); }

}  // namespace

TEST(AssetIndex, EveryBuiltInImageLoadsWithItsIndexedSizeAndFrames) {
  const json index = read_json(kAssets / "sprites.json");
  const auto m = project_manifest();
  ASSERT_FALSE(m.images.empty());
  for (const auto& img : m.images) {
    SCOPED_TRACE(img.name);
    int w = 0, h = 0;
    const auto px = test::read_png((kAssets / img.output_path()).string(), w, h);
    // Stops the test here, since the later checks mean nothing without a decoded picture.
    ASSERT_FALSE(px.empty());
    if (!asset_gen::is_built_in_name(img.name)) {
      EXPECT_FALSE(index["images"].contains(img.name)) << "paths are opened by the game, not indexed";
      if (!replaced_by_real_art(img.output_path())) {
        EXPECT_EQ(w, img.width * img.frames);
        EXPECT_EQ(h, img.height);
      }
      continue;
    }
    ASSERT_TRUE(index["images"].contains(img.name));
    const json& e = index["images"][img.name];
    EXPECT_EQ(e["file"], img.output_path());
    EXPECT_EQ(e["frames"], img.frames);
    // Frames lie side by side, so the strip is as wide as all of them together but only one frame
    // high. This holds for real art too, unlike the manifest sizes compared below.
    EXPECT_EQ(w, e["width"].get<int>() * img.frames);
    EXPECT_EQ(h, e["height"].get<int>());
    if (!replaced_by_real_art(img.output_path())) {
      EXPECT_EQ(e["width"], img.width);
      EXPECT_EQ(e["height"], img.height);
      EXPECT_EQ(e["xorig"], img.centre_origin ? img.width / 2 : img.xorig);
      EXPECT_EQ(e["yorig"], img.centre_origin ? img.height / 2 : img.yorig);
    }
  }
  // The loop finds missing entries; equal counts also rule out extra ones that no manifest names.
  EXPECT_EQ(index["images"].size(),
            static_cast<std::size_t>(std::count_if(m.images.begin(), m.images.end(), [](const auto& i) {
              return asset_gen::is_built_in_name(i.name);
            })));
}

TEST(AssetIndex, FilledStandInsShowEachFrameInItsColour) {
  for (const auto& img : project_manifest().images) {
    if (replaced_by_real_art(img.output_path())) continue;
    SCOPED_TRACE(img.name);
    int w = 0, h = 0;
    const auto px = test::read_png((kAssets / img.output_path()).string(), w, h);
    ASSERT_FALSE(px.empty());
    for (int f = 0; f < img.frames; ++f) {
      auto shape = img.shapes[f];
      // Skips frames where the sampled point may not show the plain fill colour: those with a
      // picture, no shape, or a shape that need not cover that point in one colour.
      if (img.pictured(f) || shape == asset_gen::Shape::none || shape == asset_gen::Shape::frame ||
          shape == asset_gen::Shape::arrow || shape == asset_gen::Shape::polygon || shape == asset_gen::Shape::grain)
        continue;
      // Above the label, inside every filled shape; below an advert's "Ad" mark.
      const int y = img.ad_mark ? img.height * 2 / 3 : img.height / 5;
      // Samples the middle column of each frame: with a width of 20, frame 2 is read at x 2 * 20 +
      // 10 = 50.
      EXPECT_EQ(pixel(px, w, f * img.width + img.width / 2, y), img.colours[f]) << "frame " << f;
    }
  }
}

TEST(AssetIndex, EveryIndexedSoundDecodesAndTonesLastTheirLength) {
  const json index = read_json(kAssets / "sounds.json");
  const auto m = project_manifest();
  // Only built-in names belong in the index, so sounds named by a path are left out of the count.
  ASSERT_EQ(index["sounds"].size(),
            static_cast<std::size_t>(std::count_if(m.sounds.begin(), m.sounds.end(), [](const auto& s) {
              return asset_gen::is_built_in_name(s.name);
            })));
  for (const auto& snd : m.sounds) {
    SCOPED_TRACE(snd.name);
    fs::path file = kAssets / snd.output_path();
    if (asset_gen::is_built_in_name(snd.name)) {
      ASSERT_TRUE(index["sounds"].contains(snd.name));
      EXPECT_EQ(index["sounds"][snd.name]["group"], snd.group);
      // Takes the path from the index rather than the manifest, so a wrong index entry shows up as
      // a file that will not open.
      file = kAssets / index["sounds"][snd.name]["file"].get<std::string>();
    } else {
      EXPECT_FALSE(index["sounds"].contains(snd.name)) << "paths are opened by the game, not indexed";
    }
    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen(file.c_str(), &vf), 0) << file;
    // The -1 asks for the length of the whole file rather than of one logical stream.
    double seconds = ov_time_total(&vf, -1);
    ov_clear(&vf);
    // A shipped recording may have any length, so opening it is all that is checked.
    if (replaced_by_real_art(snd.output_path())) continue;
    // A tune is its notes one after another, `ms` each.
    const double notes = snd.notes.empty() ? 1 : static_cast<double>(snd.notes.size());
    // Three notes of 100 ms should last 0.3 seconds, give or take 0.01. The length of speech
    // depends on the synthesiser, so it only has to exceed 0.2 seconds.
    if (snd.say.empty())
      EXPECT_NEAR(seconds, notes * snd.ms / 1000.0, 0.01);
    else
      EXPECT_GT(seconds, 0.2);
  }
}
