// The picture kinds of the stand-in generator: emoji pictures recoloured, painted scenes,
// skeletons made from pictures, and what a bad picture entry does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/skeleton/skeleton_data.h"
#include "tools/asset_gen/generator.h"
#include "tools/asset_gen/manifest.h"
#include "tools/asset_gen/painter.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* const kSock = "\xF0\x9F\xA7\xA6";  // U+1F9E6

// Runs one entry through the real manifest reader, so a bad entry throws ManifestError here,
// before a painter is involved. The tests pass either a sprite name such as spr_t or a path such
// as sd/bg/x.png, and at(0) throws if the reader added no image.
asset_gen::ImageSpec image(const json& entry, const std::string& name = "spr_t") {
  asset_gen::Manifest m;
  asset_gen::read_manifest({{"images", {{name, entry}}}}, "m.json", m);
  return m.images.at(0);
}

// Built on first use and shared by the tests of this process, so the fonts are not opened again
// for each picture. Tests must not count on a fresh painter.
asset_gen::Painter& painter() {
  static asset_gen::Painter p(asset_gen::PainterFonts{COLOURS_TEST_LABEL_FONT, COLOURS_TEST_EMOJI_FONT, false});
  return p;
}

// Hue in degrees from 0 up to 360; saturation and lightness from 0 to 1.
struct Hsl {
  double h, s, l;
};

// Takes channels from 0 to 1, not premultiplied. For #FF9704 the largest is 1 and the smallest
// 0.016, so l is 0.51, d is 0.984 and s is 1; red leads, so h is (0.592 - 0.016) / 0.984 * 60,
// about 35 degrees.
Hsl hsl(double r, double g, double b) {
  double mx = std::max({r, g, b}), mn = std::min({r, g, b}), l = (mx + mn) / 2, d = mx - mn;
  // A grey has no hue, and d would be a zero divisor below. This also catches black and white,
  // where the divisor for the saturation would be zero as well.
  if (d < 1e-9) return {0, 0, l};
  double s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
  // The 6 added when blue exceeds green keeps the hue positive: (1, 0, 0.5) gives -0.5 + 6 = 5.5,
  // which is 330 degrees and not -30.
  double h = mx == r ? (g - b) / d + (g < b ? 6 : 0) : mx == g ? (b - r) / d + 2 : (r - g) / d + 4;
  return {h * 60, s, l};
}

// Alpha-weighted means over the visible pixels: hue (circular, weighted by saturation too),
// saturation and lightness.
Hsl mean_of(const asset_gen::Canvas& c) {
  // Hue is summed as vectors because degrees wrap: 350 and 10 average to 180 as plain numbers, but
  // their vectors point to 0. The saturation weight keeps nearly grey pixels, whose hue is mostly
  // noise, from steering the result.
  double hx = 0, hy = 0, s = 0, l = 0, w = 0;
  for (const auto& p : c.px) {
    if (p[3] < 0.5f) continue;
    // The canvas is premultiplied, so dividing by alpha brings back the pixel's own colour. The
    // test for 0.5 above leaves out faint edge pixels and also keeps this divisor away from zero.
    Hsl q = hsl(p[0] / p[3], p[1] / p[3], p[2] / p[3]);
    hx += std::cos(q.h * M_PI / 180) * q.s * p[3];
    hy += std::sin(q.h * M_PI / 180) * q.s * p[3];
    s += q.s * p[3];
    l += q.l * p[3];
    w += p[3];
  }
  double h = std::atan2(hy, hx) * 180 / M_PI;
  // atan2 answers from -180 to 180, so -30 becomes 330 to match hsl(). At least one pixel must
  // have passed the alpha test, or w is zero and the means are not numbers.
  return {h < 0 ? h + 360 : h, s / w, l / w};
}

class Pictures : public testing::Test {
 protected:
  // A skip raised in SetUp keeps the test body from running, so a machine without the font reports
  // these tests as skipped and not as failed.
  void SetUp() override {
    if (!painter().has_emoji()) GTEST_SKIP() << "no colour emoji font (fonts-noto-color-emoji)";
  }
};

}  // namespace

// Compares the mean colour of the whole painted picture with the tint asked for, since single
// pixels keep the light and dark of the drawing and would not match it.
TEST_F(Pictures, ATintedSockTakesEveryColourOfTheColourTable) {
  // The colour table's values, in its order.
  const char* const table[] = {"#B237BD", "#FF9704", "#141514", "#414CEC", "#8C3F04", "#A4A4A4", "#94CD00",
                               "#FF5C83", "#FF2003", "#FFFFFF", "#FFC804", "#7EC0EB", "#92E7ED"};
  for (const char* colour : table) {
    SCOPED_TRACE(colour);
    const auto want_rgba = asset_gen::parse_colour(colour);
    const Hsl want = hsl(want_rgba.r / 255.0, want_rgba.g / 255.0, want_rgba.b / 255.0);
    const Hsl got = mean_of(painter().paint_frame(
        image({{"width", 64}, {"height", 64}, {"picture", kSock}, {"tint", colour}}), 0));
    // #141514 also lands here: its channels are 20, 21 and 20, so its saturation is 1 / 41, about
    // 0.024. With so little colour a hue comparison would mean nothing.
    if (want.s < 0.05) {
      // White, grey and black: their lightness, no colour of their own.
      EXPECT_NEAR(got.l, want.l, 0.08);
      EXPECT_NEAR(got.s, want.s, 0.02);
    } else {
      // Hues are compared around the circle: 358 against 2 differs by 356 one way and by 4 the
      // other, and the smaller one counts.
      double dh = std::abs(got.h - want.h);
      EXPECT_LT(std::min(dh, 360 - dh), 6) << "hue " << got.h << " for " << want.h;
      EXPECT_NEAR(got.l, want.l, 0.1);
    }
  }
}

// Paints the same sock plain and in three treatments, then walks the four canvases pixel by pixel.
// The plain one is the reference for alpha, so a treatment that shifted or resized the picture
// would fail too.
TEST_F(Pictures, GreySilhouetteAndShadingKeepOnlyWhatTheyPromise) {
  const json base = {{"width", 48}, {"height", 48}, {"picture", kSock}};
  // Works on a copy of the base entry, so each treatment is painted alone and the keys do not pile
  // up from call to call.
  auto with = [&](const char* key, json v) {
    json e = base;
    e[key] = std::move(v);
    return painter().paint_frame(image(e), 0);
  };
  const auto plain = painter().paint_frame(image(base), 0);

  const auto grey = with("grey", true);
  const auto silhouette = with("silhouette", "#336699");
  const auto shading = with("shading", true);
  int visible = 0, shaded = 0;
  for (size_t i = 0; i < plain.px.size(); ++i) {
    // The channels can be compared while still premultiplied, because the same alpha scales all
    // three.
    const auto& g = grey.px[i];
    EXPECT_NEAR(g[0], g[1], 1e-3f);
    EXPECT_NEAR(g[1], g[2], 1e-3f);
    EXPECT_FLOAT_EQ(g[3], plain.px[i][3]);

    const auto& s = silhouette.px[i];
    EXPECT_FLOAT_EQ(s[3], plain.px[i][3]) << "the picture's own alpha";
    // Below this alpha the division back to the plain colour would magnify rounding errors, so
    // only the alpha is checked there.
    if (s[3] > 0.01f) {
      ++visible;
      EXPECT_NEAR(s[0] / s[3], 0x33 / 255.f, 1e-3f);
      EXPECT_NEAR(s[1] / s[3], 0x66 / 255.f, 1e-3f);
      EXPECT_NEAR(s[2] / s[3], 0x99 / 255.f, 1e-3f);
    }

    const auto& d = shading.px[i];
    // Premultiplied black has zero colour at any alpha, so the darkness of the shading lives in
    // the alpha alone.
    EXPECT_FLOAT_EQ(d[0] + d[1] + d[2], 0) << "only black";
    EXPECT_LE(d[3], plain.px[i][3] + 1e-4f);
    shaded += d[3] > 0.1f;
  }
  // At least 577 of the 2304 pixels must show. Without this, an empty picture would pass all the
  // checks in the loop.
  EXPECT_GT(visible, 48 * 48 / 4);
  EXPECT_GT(shaded, 0);
  EXPECT_LT(shaded, visible) << "light parts of the picture stay clear";
}

// Two checks on one duck: the mirrored painting must match the plain one read from right to left,
// and adding a label must not change a byte.
TEST_F(Pictures, MirrorTurnsThePictureAroundAndLabelsStayOffPictures) {
  const json base = {{"width", 40}, {"height", 40}, {"picture", "\xF0\x9F\xA6\x86"}};  // a duck
  json mirrored = base;
  mirrored["mirror"] = true;
  const auto a = painter().paint_frame(image(base), 0), b = painter().paint_frame(image(mirrored), 0);
  double diff = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) diff += std::abs(a.at(x, y)[3] - b.at(39 - x, y)[3]);
  // The mean alpha difference per pixel, so the sum over the 1600 pixels must stay below 32. The
  // slack leaves room for small differences along the edges.
  EXPECT_LT(diff / (40 * 40), 0.02);

  // A label on an entry with a picture is never drawn.
  json labelled = base;
  labelled["label"] = "duck";
  // paint() gives a surface that may be null, so both are asserted before their pixels are read.
  // The two have the same size and so share one pitch.
  auto s1 = painter().paint(image(base)), s2 = painter().paint(image(labelled));
  ASSERT_TRUE(s1 && s2);
  EXPECT_EQ(0, std::memcmp(s1->pixels, s2->pixels, static_cast<size_t>(s1->pitch) * s1->h));
}

// Paints each scene twice, with its own palette and with a palette of one red, under a path name
// as a background has.
TEST_F(Pictures, ScenesArePaintedWithoutLabelsAndKeepTheirPalette) {
  for (const char* scene : {"meadow", "sea", "sky", "room", "night", "beach", "road"}) {
    SCOPED_TRACE(scene);
    const auto c = painter().paint_frame(
        image({{"width", 140}, {"height", 80}, {"shape", "scene"}, {"scene", scene}}, "sd/bg/x.png"), 0);
    // An ASSERT ends the test at the first clear pixel, where an EXPECT could report up to 11200
    // failures for one scene.
    for (const auto& p : c.px) ASSERT_NEAR(p[3], 1, 1e-3) << "a background is opaque";
    // The palette's first colour is the top of the painting.
    const auto own = painter().paint_frame(image({{"width", 140}, {"height", 80}, {"shape", "scene"}, {"scene", scene},
                                                  {"palette", {"#FF0000"}}},
                                                 "sd/bg/x.png"),
                                           0);
    // The painting is opaque, so the premultiplied red can be read as it is.
    EXPECT_NEAR(own.at(2, 0)[0], 1, 0.05);
  }
}

// Needs no fixture: the reader refuses these entries before anything is painted, so the emoji font
// plays no part.
TEST(PictureManifest, BadPicturesAreRefusedWithTheEntrysName) {
  // In order: an empty picture, a tint that is no hex colour, one with five digits, a silhouette
  // with seven, an unknown scene, a scene shape without a scene, a layer of size 3, two frames
  // with one picture, and tint together with shading.
  const std::vector<json> bad = {
      {{"width", 10}, {"height", 10}, {"picture", ""}},
      {{"width", 10}, {"height", 10}, {"picture", kSock}, {"tint", "red"}},
      {{"width", 10}, {"height", 10}, {"picture", kSock}, {"tint", "#12345"}},
      {{"width", 10}, {"height", 10}, {"picture", kSock}, {"silhouette", "#1234567"}},
      {{"width", 10}, {"height", 10}, {"shape", "scene"}, {"scene", "moon"}},
      {{"width", 10}, {"height", 10}, {"shape", "scene"}},
      {{"width", 10}, {"height", 10}, {"layers", {{{"picture", kSock}, {"size", 3}}}}},
      {{"width", 10}, {"height", 10}, {"frames", 2}, {"picture", {kSock}}},
      {{"width", 10}, {"height", 10}, {"picture", kSock}, {"tint", "#112233"}, {"shading", true}},
  };
  for (const auto& e : bad) {
    try {
      // Reaching the next line means the entry was accepted. An exception of another type is not
      // caught below and fails the test as well.
      image(e, "spr_bad");
      ADD_FAILURE() << "accepted " << e.dump();
    } catch (const asset_gen::ManifestError& err) {
      EXPECT_NE(std::string(err.what()).find("spr_bad"), std::string::npos) << err.what();
    }
  }
  // Motions and made skeletons are checked when read.
  const json skel = {{"make",
                      {{"regions", {{"a", {{"shape", "circle"}, {"colour", "#FFFFFF"}}}}},
                       {"bones", {{{"name", "root"}}}},
                       {"slots", json::array()},
                       {"skins", {{"default", json::object()}}},
                       {"animations", {{"idle", {{"frames", 30}, {"motions", {{"root", "moonwalk"}}}}}}}}}};
  asset_gen::Manifest m;
  EXPECT_THROW(asset_gen::read_manifest({{"skeletons", {{"sd/x/y.json", skel}}}}, "m.json", m),
               asset_gen::ManifestError);
}

// The bytes are U+100000, a private use code point for which fonts normally have no glyph. The
// failure arrives as the same ManifestError that the reader throws and must name the entry too.
TEST_F(Pictures, AGlyphTheFontLacksStopsThePaintingWithTheEntrysName) {
  try {
    painter().paint_frame(image({{"width", 10}, {"height", 10}, {"picture", "\xF4\x80\x80\x80"}}, "spr_nothing"), 0);
    ADD_FAILURE() << "painted a glyph the font does not have";
  } catch (const asset_gen::ManifestError& e) {
    EXPECT_NE(std::string(e.what()).find("spr_nothing"), std::string::npos) << e.what();
  }
}

namespace {

// Runs the whole generator in a temporary folder: src holds the manifest and the shipped files,
// out receives the results. Tests change opt_ and may call generate() again on the same folders to
// see what a later run does.
class MadeAssets : public testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    // The process id separates test processes running at once, and the counter separates the tests
    // within one process.
    root_ = fs::temp_directory_path() / ("picture_test_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::create_directories(root_ / "src");
    opt_.source_dir = root_ / "src";
    opt_.out_dir = root_ / "out";
    opt_.font = COLOURS_TEST_LABEL_FONT;
    opt_.emoji_font = COLOURS_TEST_EMOJI_FONT;
    // The manifest lies at the top of the source folder, where find_shipped() takes only .mp4
    // files, so it is not copied out as an asset.
    opt_.manifests = {root_ / "src" / "m.json"};
  }
  void TearDown() override { fs::remove_all(root_); }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before generate() reads it.
  void manifest(const json& doc) { std::ofstream(root_ / "src" / "m.json") << doc.dump(); }
  // Puts a file where real art would lie. The path needs a folder in it unless it names a video,
  // as other files at the top are passed over.
  void ship(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / "src" / rel).parent_path());
    std::ofstream(root_ / "src" / rel) << text;
  }
  // A file that is missing reads as an empty string.
  std::string out_text(const std::string& rel) {
    std::ifstream f(opt_.out_dir / rel);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  fs::path root_;
  asset_gen::Options opt_;
};

// A small but complete build: two regions for the atlas, a bone above the root, a picture slot and
// a box slot without a picture, and a second skin that puts the ring in place of the palm.
json hand_skeleton() {
  return {{"cell", 32},
          {"regions", {{"palm", {{"picture", "\xF0\x9F\x91\x86"}}}, {"ring", {{"shape", "circle"}, {"colour", "#FFFFFF"}}}}},
          {"bones", {{{"name", "root"}}, {{"name", "hand"}, {"parent", "root"}, {"y", 40}}}},
          {"slots", {{{"name", "palm"}, {"bone", "hand"}, {"attachment", "palm"}},
                     {{"name", "hit"}, {"bone", "root"}, {"attachment", "hit"}}}},
          {"skins",
           {{"default", {{"palm", {{"palm", {{"width", 60}, {"height", 60}}}}},
                         {"hit", {{"hit", {{"type", "bbox"}, {"vertices", {-30, -30, 30, -30, 30, 30}}}}}}}},
            {"red", {{"palm", {{"palm", {{"region", "ring"}}}}}}}}},
          {"animations",
           {{"action_1", {{"frames", 60}, {"motions", {{"hand", {"wave", "hop"}}}}, {"events", {{{"frame", 30}, {"name", "tap"}}}}}}}},
          {"default_animation", "action_1"}};
}

}  // namespace

TEST_F(MadeAssets, ASkeletonMadeFromPicturesLoadsWithItsMotions) {
  // One skeleton has a name and a file, the other is keyed by its path. Both are made, but only a
  // named one goes into skeletons.json, which the comparison of the whole object checks.
  manifest({{"skeletons", {{"spr_hand", {{"file", "skel/spr_hand.json"}, {"make", hand_skeleton()}}},
                           {"sd/hands/hand.json", {{"make", hand_skeleton()}}}}}});
  asset_gen::Report r = asset_gen::generate(opt_);
  for (const char* rel : {"skel/spr_hand.json", "skel/spr_hand_atlas.png", "sd/hands/hand.json", "sd/hands/hand_atlas.png"})
    EXPECT_TRUE(fs::is_regular_file(opt_.out_dir / rel)) << rel;
  std::ifstream idx(opt_.out_dir / "skeletons.json");
  EXPECT_EQ(json::parse(idx)["skeletons"], (json{{"spr_hand", {{"file", "skel/spr_hand.json"}}}}));

  auto load = plat::load_skeleton_file((opt_.out_dir / "skel/spr_hand.json").string());
  ASSERT_TRUE(load.data) << load.error;
  const plat::AnimationData* a = load.data->find_animation("action_1");
  ASSERT_NE(a, nullptr);
  // The skins are an object with sorted keys, so default comes first at 0 and red follows at 1.
  EXPECT_EQ(load.data->find_skin("red"), 1);
  EXPECT_GE(load.data->find_bone("hand"), 0);

  // Unchanged, nothing is made again; taken over by a shipped file, the shipped one wins.
  EXPECT_TRUE(asset_gen::generate(opt_).made.empty());
  // This text is no skeleton at all, which does not matter: shipped files are copied byte for byte
  // without being parsed.
  ship("skel/spr_hand.json", "{\"real\": true}");
  asset_gen::generate(opt_);
  EXPECT_EQ(out_text("skel/spr_hand.json"), "{\"real\": true}");
}

TEST_F(MadeAssets, RealArtWinsOverEveryPictureKind) {
  const json entries = {{"spr_pic", {{"width", 16}, {"height", 16}, {"picture", kSock}, {"tint", "#FF0000"}}},
                        {"sd/bg/1.png", {{"width", 16}, {"height", 16}, {"shape", "scene"}, {"scene", "sea"}}},
                        {"spr_logo", {{"width", 16}, {"height", 16}, {"shape", "wheel"}}}};
  manifest({{"images", entries}});
  asset_gen::generate(opt_);
  asset_gen::Surface art(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32));
  // Each turn ships one more file and leaves the earlier ones in place. The output must be listed
  // as made again, because the key of a copy differs from the key of a painting.
  for (const char* rel : {"img/spr_pic.png", "sd/bg/1.png", "img/spr_logo.png"}) {
    ASSERT_TRUE(asset_gen::save_png(art.get(), root_ / "src" / rel));
    const auto made = asset_gen::generate(opt_).made;
    EXPECT_NE(std::find(made.begin(), made.end(), rel), made.end()) << rel;
    EXPECT_EQ(fs::file_size(opt_.out_dir / rel), fs::file_size(root_ / "src" / rel)) << rel;
  }
}

// Stands on MadeAssets and not on Pictures, so it also runs where no emoji font is installed. The
// label font must be there, since its absence would add a second warning.
TEST_F(MadeAssets, WithoutTheEmojiFontPicturesFallBackToShapesWithOneWarning) {
  opt_.emoji_font = root_ / "missing.ttf";
  manifest({{"images",
             {{"spr_a", {{"width", 16}, {"height", 16}, {"picture", kSock}, {"tint", "#FF0000"}}},
              {"spr_b", {{"width", 16}, {"height", 16}, {"picture", kSock}, {"shape", "circle"}, {"colour", "#00FF00"}}}}}});
  asset_gen::Report r = asset_gen::generate(opt_);
  // Only the two pictures count, because index() writes the index files without listing them in
  // made.
  EXPECT_EQ(r.made.size(), 2u);
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].find("emoji"), std::string::npos);
}

// The two images and the atlas of the made skeleton give three cells.
TEST_F(MadeAssets, TheContactSheetHoldsEveryImage) {
  manifest({{"images",
             {{"spr_a", {{"width", 16}, {"height", 16}, {"picture", kSock}}},
              {"sd/bg/0.png", {{"width", 32}, {"height", 16}, {"shape", "scene"}, {"scene", "night"}}}}},
            {"skeletons", {{"sd/h/h.json", {{"make", hand_skeleton()}}}}}});
  opt_.contact_sheet = root_ / "sheet.png";
  asset_gen::generate(opt_);
  asset_gen::Surface sheet(IMG_Load(opt_.contact_sheet.c_str()));
  ASSERT_TRUE(sheet);
  EXPECT_GE(sheet->w, 3 * 100);  // three cells in a row
}

TEST(PaintedShapes, AHalfRingAndStripes) {
  // The points fit a half circle around the bottom middle, (50, 50), with radius 50 and a band 10
  // wide. Their distances are about 45 for (5, 45) and 46 for (50, 4), both in the band, then 25
  // inside it and about 68 outside.
  const auto ring = painter().paint_frame(
      image({{"width", 100}, {"height", 50}, {"shape", "half_ring"}, {"edge", 10}, {"colour", "#FF0000"}}), 0);
  EXPECT_GT(ring.at(5, 45)[3], 0) << "on the ring near its left foot";
  EXPECT_GT(ring.at(50, 4)[3], 0) << "its top";
  EXPECT_EQ(ring.at(50, 25)[3], 0) << "inside the ring";
  EXPECT_EQ(ring.at(2, 2)[3], 0) << "outside";
  // Three colours over 30 pixels give bands of 10, and x at 5, 15 and 25 is the middle of each.
  const auto bands = painter().paint_frame(
      image({{"width", 30}, {"height", 4}, {"shape", "stripes"}, {"palette", {"#FF0000", "#00FF00", "#0000FF"}}}), 0);
  EXPECT_GT(bands.at(5, 2)[0], bands.at(5, 2)[2]);
  EXPECT_GT(bands.at(15, 2)[1], bands.at(15, 2)[0]);
  EXPECT_GT(bands.at(25, 2)[2], bands.at(25, 2)[1]);
  EXPECT_ANY_THROW(image({{"width", 30}, {"height", 4}, {"shape", "stripes"}})) << "no palette";
}
