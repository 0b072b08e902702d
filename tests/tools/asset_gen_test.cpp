// The stand-in generator on small manifests of its own, in a temporary folder.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "tools/asset_gen/generator.h"
#include "tools/asset_gen/manifest.h"
#include "tools/asset_gen/painter.h"
#include "tools/asset_gen/sound_maker.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each test gets its own root with "src" for manifests and shipped files and "out" for results. A
// test writes its manifest, calls generate(opt_) and inspects the output; calling generate again
// on the same folders is how the incremental behaviour is tested.
class AssetGen : public testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    // The process id keeps parallel test processes apart, and the counter keeps tests within one
    // process apart. root_ must be set before src() is used, since src() is derived from it.
    root_ = fs::temp_directory_path() / ("asset_gen_test_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::create_directories(src());
    opt_.source_dir = src();
    opt_.out_dir = root_ / "out";
    opt_.font = COLOURS_TEST_LABEL_FONT;
    opt_.emoji_font = COLOURS_TEST_EMOJI_FONT;
    opt_.manifests = {src() / "m.json"};
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path src() const { return root_ / "src"; }
  fs::path out(const std::string& rel) const { return opt_.out_dir / rel; }

  void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  void manifest(const json& doc) { write(src() / "m.json", doc.dump()); }

  // Parsing without exceptions turns a missing or malformed file into a discarded value, so the
  // comparison that follows fails instead of the test ending in a throw.
  json read(const std::string& rel) {
    std::ifstream f(out(rel));
    return json::parse(f, nullptr, false);
  }

  static bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }

  fs::path root_;
  asset_gen::Options opt_;
};

// A valid image entry that the tests vary. Its 20 by 10 size gives a centred origin of 10, 5,
// which the index checks rely on.
json box(const std::string& colour, int frames = 1) {
  return {{"width", 20}, {"height", 10}, {"frames", frames}, {"shape", "rect"}, {"colour", colour}};
}

}  // namespace

TEST_F(AssetGen, BadManifestEntriesAreRefusedWithTheirName) {
  const json good = box("#112233");
  // Copies the good entry and changes a single key, so a refusal can be put down to that key
  // alone.
  auto with = [&](const char* key, json v) {
    json e = good;
    e[key] = std::move(v);
    return e;
  };
  // Each case pairs a manifest with the entry name its error must contain. Images have one frame
  // here, so two colours or two labels do not match the frame count, and the label 1 is a number
  // where text is expected. The sound cases include an entry with nothing to play, an empty note
  // list and lengths of 0 and 70000 ms.
  const std::vector<std::pair<json, std::string>> cases = {
      {{{"images", {{"../up.png", good}}}}, "../up.png"},
      {{{"images", {{"/abs/x.png", good}}}}, "/abs/x.png"},
      {{{"images", {{"sd//x.png", good}}}}, "sd//x.png"},
      {{{"images", {{"sd/x.jpg", good}}}}, "sd/x.jpg"},
      {{{"images", {{"spr bad", good}}}}, "spr bad"},
      {{{"images", {{"spr_a", with("colour", json::array({"#112233", "#445566"}))}}}}, "spr_a"},
      {{{"images", {{"spr_a", with("colour", "red")}}}}, "spr_a"},
      {{{"images", {{"spr_a", with("shape", "star")}}}}, "spr_a"},
      {{{"images", {{"spr_a", with("width", 0)}}}}, "spr_a"},
      {{{"images", {{"spr_a", with("origin", "middle")}}}}, "spr_a"},
      {{{"images", {{"spr_a", with("label", json::array({"0", "1"}))}}}}, "spr_a"},
      {{{"images", {{"spr_a", with("label", json::array({1}))}}}}, "spr_a"},
      {{{"sounds", {{"snd_a", {{"group", "game"}}}}}}, "snd_a"},
      {{{"sounds", {{"snd_a", {{"say", "hi"}, {"voice", "en -w /tmp/x"}}}}}}, "snd_a"},
      {{{"sounds", {{"snd_a", {{"tone", {{"freq", 5}, {"ms", 100}}}}}}}}, "snd_a"},
      {{{"sounds", {{"snd_a", {{"tune", {{"notes", json::array()}, {"ms", 100}}}}}}}}, "snd_a"},
      {{{"sounds", {{"snd_a", {{"tune", {{"notes", {440, 5}}, {"ms", 100}}}}}}}}, "snd_a"},
      {{{"sounds", {{"snd_a", {{"tune", {{"notes", {440}}, {"ms", 70000}}}}}}}}, "snd_a"},
      {{{"sounds", {{"snd_a", {{"noise", {{"ms", 0}}}}}}}}, "snd_a"},
      {{{"skeletons", {{"spr_s", {{"file", "../s.json"}}}}}}, "spr_s"},
      {{{"curves", {{"crv_a", {{"channels", json::array()}}}}}}, "crv_a"},
      {{{"curves", {{"sd/c.txt", {{"channels", {{{"points", {{0, 1}}}}}}}}}}}, "sd/c.txt"},
      {{{"curves", {{"crv_b", {{"channels", {{{"points", {{2, 1}}}}}}}}}}}, "crv_b"},
  };
  for (const auto& [doc, name] : cases) {
    // A fresh manifest for each case keeps entries read before a refusal from affecting the next
    // one.
    asset_gen::Manifest m;
    try {
      asset_gen::read_manifest(doc, "m.json", m);
      ADD_FAILURE() << "accepted " << doc.dump();
    } catch (const asset_gen::ManifestError& e) {
      // The message must name the faulty entry, so that someone editing a long manifest can find
      // it.
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

TEST_F(AssetGen, ALabelListGivesEachFrameItsOwnText) {
  json e = box("#112233", 3);
  e["label"] = json::array({"0", "1", "2"});
  asset_gen::Manifest m;
  asset_gen::read_manifest({{"images", {{"spr_digits", e}}}}, "m.json", m);
  ASSERT_EQ(m.images.size(), 1u);
  // A list fills frame_labels in frame order and leaves the single label empty, so the two forms
  // are never both set for this image.
  EXPECT_EQ(m.images[0].frame_labels, (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(m.images[0].label, "");
}

TEST_F(AssetGen, TwoManifestsCannotMakeTheSameFile) {
  // Each manifest is valid alone; the clash over sd/x.png exists only when both are used in one
  // run.
  write(src() / "a.json", json{{"images", {{"sd/x.png", box("#112233")}}}}.dump());
  write(src() / "b.json", json{{"images", {{"sd/x.png", box("#445566")}}}}.dump());
  opt_.manifests = {src() / "a.json", src() / "b.json"};
  EXPECT_THROW(asset_gen::generate(opt_), asset_gen::ManifestError);
}

// Runs the generator over the same output folder with an unchanged manifest, then an edited one,
// then a deleted output, and checks which files each run reports and touches.
TEST_F(AssetGen, RemakesOnlyWhatChangedAndRemovesWhatIsGone) {
  manifest({{"images", {{"spr_a", box("#FF0000")}, {"spr_b", box("#00FF00", 3)}, {"sd/bg/1.png", box("#0000FF")}}}});
  auto first = asset_gen::generate(opt_);
  EXPECT_EQ(first.made.size(), 3u);
  EXPECT_TRUE(fs::is_regular_file(out("sd/bg/1.png")));
  // The size in the index is that of one frame, not of the whole strip, and the origin defaults to
  // the centre: 20 / 2 and 10 / 2.
  EXPECT_EQ(read("sprites.json")["images"]["spr_b"],
            (json{{"file", "img/spr_b.png"}, {"frames", 3}, {"xorig", 10}, {"yorig", 5}, {"width", 20}, {"height", 10}}));
  // An image named by a path is written to that path but gets no index entry.
  EXPECT_FALSE(read("sprites.json")["images"].contains("sd/bg/1.png"));

  // The report alone could hide a needless rewrite, so the modification times are compared as
  // well. The index counts too: touching it would make anything that depends on it look out of
  // date.
  const auto b_time = fs::last_write_time(out("img/spr_b.png"));
  const auto index_time = fs::last_write_time(out("sprites.json"));
  auto second = asset_gen::generate(opt_);
  EXPECT_TRUE(second.made.empty());
  EXPECT_EQ(fs::last_write_time(out("img/spr_b.png")), b_time);
  EXPECT_EQ(fs::last_write_time(out("sprites.json")), index_time);

  // Only the colour of spr_a changes and the background is gone, so one file is remade, one is
  // removed and spr_b keeps its time.
  manifest({{"images", {{"spr_a", box("#FFFF00")}, {"spr_b", box("#00FF00", 3)}}}});
  auto third = asset_gen::generate(opt_);
  EXPECT_EQ(third.made, std::vector<std::string>{"img/spr_a.png"});
  EXPECT_EQ(third.removed, std::vector<std::string>{"sd/bg/1.png"});
  EXPECT_FALSE(fs::exists(out("sd/bg/1.png")));
  EXPECT_EQ(fs::last_write_time(out("img/spr_b.png")), b_time);

  // A deleted output is made again even though its entry is unchanged.
  fs::remove(out("img/spr_b.png"));
  EXPECT_EQ(asset_gen::generate(opt_).made, std::vector<std::string>{"img/spr_b.png"});
}

TEST_F(AssetGen, RealArtAtTheSamePathReplacesTheStandIn) {
  manifest({{"images", {{"spr_a", box("#FF0000", 2)}, {"sd/bg/3.png", box("#00FF00")}}}});
  asset_gen::generate(opt_);

  // Real art: 2 frames of 30 × 12, a different size from the manifest's.
  asset_gen::Surface art(SDL_CreateRGBSurfaceWithFormat(0, 60, 12, 32, SDL_PIXELFORMAT_RGBA32));
  ASSERT_TRUE(art);
  ASSERT_TRUE(asset_gen::save_png(art.get(), src() / "img/spr_a.png"));
  // Text passes as a .png here because a path image is copied without being decoded; spr_a has to
  // be a real picture, as its index entry is measured from it.
  write(src() / "sd/bg/3.png", "not really a png, shipped as it is");
  write(src() / "shorts/short_1/extra.txt", "a shipped file no manifest names");
  auto r = asset_gen::generate(opt_);
  EXPECT_TRUE(has(r.made, "img/spr_a.png") && has(r.made, "sd/bg/3.png") && has(r.made, "shorts/short_1/extra.txt"));
  // Equal sizes show that the shipped file, not a generated one, reached the output.
  EXPECT_EQ(fs::file_size(out("img/spr_a.png")), fs::file_size(src() / "img/spr_a.png"));
  EXPECT_EQ(fs::file_size(out("sd/bg/3.png")), fs::file_size(src() / "sd/bg/3.png"));
  // The manifest supplies the frame count and the picture the size: 60 pixels over 2 frames give a
  // width of 30, and the centred origin moves to 15.
  const json e = read("sprites.json")["images"]["spr_a"];
  EXPECT_EQ(e["width"], 30);
  EXPECT_EQ(e["height"], 12);
  EXPECT_EQ(e["frames"], 2);
  EXPECT_EQ(e["xorig"], 15);

  // Taking the art away brings the stand-in back.
  fs::remove(src() / "img/spr_a.png");
  fs::remove(src() / "shorts/short_1/extra.txt");
  // With the art gone, spr_a is generated again at the manifest's width of 20, while the extra
  // file, which no manifest names, is removed from the output.
  r = asset_gen::generate(opt_);
  EXPECT_TRUE(has(r.made, "img/spr_a.png"));
  EXPECT_TRUE(has(r.removed, "shorts/short_1/extra.txt"));
  EXPECT_EQ(read("sprites.json")["images"]["spr_a"]["width"], 20);
}

TEST_F(AssetGen, RealArtThatIsNotAWholeNumberOfFramesStopsTheRun) {
  manifest({{"images", {{"spr_a", box("#FF0000", 3)}}}});
  // A strip 50 pixels wide cannot hold 3 equal frames: 50 / 3 leaves 2 pixels over.
  asset_gen::Surface art(SDL_CreateRGBSurfaceWithFormat(0, 50, 12, 32, SDL_PIXELFORMAT_RGBA32));
  ASSERT_TRUE(asset_gen::save_png(art.get(), src() / "img/spr_a.png"));
  try {
    asset_gen::generate(opt_);
    ADD_FAILURE() << "accepted a 50-pixel strip of 3 frames";
  } catch (const asset_gen::GenerateError& e) {
    EXPECT_NE(std::string(e.what()).find("spr_a"), std::string::npos) << e.what();
  }
}

TEST_F(AssetGen, SpeechWithoutEspeakBecomesItsToneAndIsTriedAgainNextRun) {
  // A PATH that has oggenc but no espeak-ng.
  struct PathBack {
    // The destructor puts PATH back however the test ends, including an early return from a failed
    // ASSERT; otherwise later tests in this process would run with the reduced PATH.
    std::string old = getenv("PATH");
    ~PathBack() { setenv("PATH", old.c_str(), 1); }
  } path_back;
  fs::path bin = root_ / "bin";
  fs::create_directories(bin);
  fs::path oggenc;
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
    if (fs::exists(fs::path(dir) / "oggenc")) oggenc = fs::path(dir) / "oggenc";
  ASSERT_FALSE(oggenc.empty()) << "oggenc (vorbis-tools) is needed";
  // A link in a folder of its own exposes oggenc without the other programs installed beside it.
  fs::create_symlink(oggenc, bin / "oggenc");
  setenv("PATH", bin.c_str(), 1);

  // The entry has both speech and a tone, so there is something to fall back on when the speech
  // cannot be made.
  manifest({{"sounds", {{"en_hi", {{"say", "Hi!"}, {"group", "voice"}, {"tone", {{"freq", 500}, {"ms", 100}}}}}}}});
  asset_gen::Report r;
  EXPECT_NO_THROW(r = asset_gen::generate(opt_));
  EXPECT_TRUE(has(r.made, "sounds/en_hi.ogg"));
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].find("en_hi"), std::string::npos);
  EXPECT_EQ(read("sounds.json")["sounds"]["en_hi"], (json{{"file", "sounds/en_hi.ogg"}, {"group", "voice"}}));
  // Nothing has changed since the first run, yet the sound is made again: a fallback does not
  // count as up to date, so installing the speech program later takes effect without editing the
  // manifest.
  EXPECT_TRUE(has(asset_gen::generate(opt_).made, "sounds/en_hi.ogg"));
}

TEST_F(AssetGen, TunesLastTheirNotesAndNoiseIsTheSameOnEveryRun) {
  const auto bytes = [](const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  const fs::path tune = root_ / "tune.wav", hiss = root_ / "hiss.wav", again = root_ / "again.wav";
  // The 0 is a rest, which takes as long as a note.
  ASSERT_TRUE(asset_gen::write_tune_wav(tune, {440, 0, 660}, 100));
  // A 44-byte WAV header, then 3 notes of 4410 samples at 2 bytes each: 100 ms at 44100 samples a
  // second, for 26504 bytes in all.
  EXPECT_EQ(fs::file_size(tune), 44u + 3 * 4410 * 2) << "three notes of 100 ms, the rest included";
  ASSERT_TRUE(asset_gen::write_noise_wav(hiss, 200));
  ASSERT_TRUE(asset_gen::write_noise_wav(again, 200));
  const std::string a = bytes(hiss);
  EXPECT_EQ(a.size(), 44u + 8820 * 2);
  // Identical bytes from two calls show that the noise does not depend on the time or on earlier
  // calls.
  EXPECT_EQ(a, bytes(again));
  // Skips the header, which is never all zero, and compares only the samples with silence.
  EXPECT_NE(a.substr(44), std::string(a.size() - 44, '\0')) << "not silence";
}

TEST_F(AssetGen, BuiltInSkeletonsAreIndexedWhenTheirFileIsShipped) {
  write(src() / "skel/spr_t.json", "{}");
  manifest({{"skeletons", {{"spr_t", {{"file", "skel/spr_t.json"}}}}}});
  asset_gen::generate(opt_);
  EXPECT_TRUE(fs::is_regular_file(out("skel/spr_t.json")));
  EXPECT_EQ(read("skeletons.json")["skeletons"]["spr_t"]["file"], "skel/spr_t.json");

  // A skeleton cannot be generated from its manifest entry, so a file that is not there stops the
  // run.
  manifest({{"skeletons", {{"spr_t", {{"file", "skel/missing.json"}}}}}});
  EXPECT_THROW(asset_gen::generate(opt_), asset_gen::GenerateError);
}

TEST_F(AssetGen, CurvesAreWrittenByBuiltInNameOrPathAndIndexed) {
  const json bob = {{"channels", {{{"name", "curve1"}, {"type", "smooth"}, {"points", {{0, 0}, {0.5, -1}, {1, 0}}}}}}};
  // The same curve under a built-in name and under a path: the first goes to curves/ and into the
  // index, the second to its own path only.
  manifest({{"curves", {{"crv_bob", bob}, {"race_game/fork.json", bob}}}});
  asset_gen::generate(opt_);
  EXPECT_EQ(read("curves.json")["curves"]["crv_bob"]["file"], "curves/crv_bob.json");
  EXPECT_FALSE(read("curves.json")["curves"].contains("race_game/fork.json"));
  EXPECT_EQ(read("curves/crv_bob.json"), bob);
  EXPECT_EQ(read("race_game/fork.json"), bob);

  write(src() / "race_game/fork.json", R"({"channels": [{"points": [[0, 7]]}]})");  // a real file wins
  asset_gen::generate(opt_);
  // The 7 comes from the shipped file; the manifest's curve has 0 at that place.
  EXPECT_EQ(read("race_game/fork.json")["channels"][0]["points"][0][1], 7);

  manifest({{"images", {{"sd/x.png", box("#112233")}}}});  // no curve left: no index
  asset_gen::generate(opt_);
  // The index goes away with its last entry, so no old list is left pointing at deleted curves.
  EXPECT_FALSE(fs::exists(out("curves.json")));
  EXPECT_FALSE(fs::exists(out("curves/crv_bob.json")));
}

TEST_F(AssetGen, DepfileNamesTheManifestsShippedFilesAndTheirFolders) {
  write(src() / "sd/x.txt", "x");
  manifest({{"images", json::object()}});
  // Both paths must be set before generate; the stamp is the target that the dependency file
  // names.
  opt_.stamp = out(".stamp");
  opt_.depfile = root_ / "gen.d";
  asset_gen::generate(opt_);
  std::ifstream f(opt_.depfile);
  // Splits on whitespace, so the target with its colon is the first word and each path after it is
  // a word of its own.
  std::vector<std::string> words{std::istream_iterator<std::string>(f), std::istream_iterator<std::string>()};
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words[0], opt_.stamp.string() + ":");
  // The folders are listed beside the files because adding or removing a file changes its folder's
  // time, which is how a build notices a file it has not seen before.
  for (const fs::path& p : {src() / "m.json", src() / "sd/x.txt", src() / "sd", src()})
    EXPECT_TRUE(has(words, p.string())) << p;
  EXPECT_TRUE(fs::exists(opt_.stamp));
}
