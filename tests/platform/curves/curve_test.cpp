/*
 * Tests curves from JSON text to values: parsing, evaluation inside and outside the time range,
 * lookup of channels, refusal of malformed documents, and loading by path or built-in name. The
 * early tests work on text alone through the parse helper, while the later ones start a test game
 * for its data folder and debug lines. A failed load yields a curve without channels that
 * evaluates to 0, so callers can go on without a check.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/curves/curve.h"
#include "platform/files/json_file.h"
#include "platform/runtime/run_config.h"
#include "tests/support/test_game.h"

namespace {

plat::Curve parse(const std::string& text) {
  auto doc = plat::json_parse(text);
  EXPECT_TRUE(doc.has_value()) << text;
  auto c = plat::Curve::from_json(*doc);
  EXPECT_TRUE(c.has_value()) << text;
  // A refused document is reported above and then replaced by an empty curve, so the calling test
  // carries on.
  return c ? *c : plat::Curve{};
}

// Channel 0 has no type and runs straight, 10 + 20t, so t = 0.25 gives 15. Channel 1 dips to -1
// halfway and returns to 0.
const char* const kTwo = R"({"channels": [
  {"name": "ramp", "points": [[0, 10], [1, 30]]},
  {"name": "bob", "type": "smooth", "points": [[0, 0], [0.5, -1], [1, 0]]}]})";

// Times outside 0 to 1 take the value at the nearer end: -0.5 gives 10 and 7 gives 30 on the ramp.
// NAN counts as the start.
TEST(Curve, ValuesAcrossAndOutsideTheRange) {
  const plat::Curve c = parse(kTwo);
  struct Case {
    int channel;
    double t, want;
  } cases[] = {
      {0, 0, 10}, {0, 0.5, 20}, {0, 1, 30}, {0, -0.5, 10}, {0, 7, 30}, {0, NAN, 10},
      {1, 0, 0},  {1, 0.5, -1}, {1, 1, 0},  {1, -1, 0},    {1, 2, 0},
  };
  for (const Case& k : cases) EXPECT_NEAR(c.value(k.channel, k.t), k.want, 1e-9) << k.channel << " at " << k.t;
  // The smooth bob passes through its points without overshooting them.
  for (double t = 0; t <= 1; t += 0.01) {
    // The tolerance of 1e-12 leaves room for rounding at the points themselves, where the curve
    // touches 0 and -1.
    const double v = c.value(1, t);
    EXPECT_LE(v, 1e-12);
    EXPECT_GE(v, -1 - 1e-12);
  }
  // The right side is 10 - 10 = 0, so a quarter of the way in bob must already be below zero.
  EXPECT_LT(c.value(1, 0.25), c.value(0, 0) - 10.0);  // on its way up, not straight
}

TEST(Curve, ChannelsByNameAndByIndex) {
  const plat::Curve c = parse(kTwo);
  EXPECT_EQ(c.channel_count(), 2);
  EXPECT_EQ(c.channel_index("bob"), 1);
  EXPECT_NEAR(c.channel("bob").value(0.5), c.channel(1).value(0.5), 1e-12);
  EXPECT_NEAR(c.channel("ramp").value(0.25), 15, 1e-9);
  EXPECT_EQ(c.channel_index("nope"), -1);
  EXPECT_TRUE(c.channel("nope").empty());
  // Index 2 is one past the last channel; like an unknown name it gives an empty channel, whose
  // value is 0.
  EXPECT_TRUE(c.channel(2).empty());
  EXPECT_EQ(c.channel("nope").value(0.5), 0);
  EXPECT_EQ(c.value(-1, 0.5), 0);
  // A channel outlives its curve.
  plat::CurveChannel kept;
  { kept = parse(kTwo).channel("ramp"); }
  EXPECT_NEAR(kept.value(1), 30, 1e-12);
}

TEST(Curve, AJumpAndASinglePoint) {
  // Two points may share a time. The later one wins from that time on: 0.49 still gives 1, while
  // 0.5 gives 5. A single point holds its value over the whole range.
  const plat::Curve c = parse(R"({"channels": [{"points": [[0, 1], [0.5, 1], [0.5, 5], [1, 5]]},
                                               {"points": [[0.3, 4]]}]})");
  EXPECT_NEAR(c.value(0, 0.49), 1, 1e-9);
  EXPECT_NEAR(c.value(0, 0.5), 5, 1e-9);
  EXPECT_NEAR(c.value(1, 0), 4, 1e-9);
  EXPECT_NEAR(c.value(1, 1), 4, 1e-9);
  EXPECT_EQ(c.channel_index(""), -1);  // unnamed channels are found by index only
}

TEST(Curve, BrokenDocumentsAreRefusedWithAReason) {
  // Among the less obvious rows, 1.5 lies past the end of the time range, 0.6 followed by 0.2 runs
  // backwards, and two channels share the name "a".
  const char* const bad[] = {
      "[]",
      "{}",
      R"({"channels": []})",
      R"({"channels": [{"points": []}]})",
      R"({"channels": [{"points": [[0]]}]})",
      R"({"channels": [{"points": [[0, "1"]]}]})",
      R"({"channels": [{"points": [[1.5, 0]]}]})",
      R"({"channels": [{"points": [[0.6, 0], [0.2, 1]]}]})",
      R"({"channels": [{"type": "bouncy", "points": [[0, 0]]}]})",
      R"({"channels": [{"name": 3, "points": [[0, 0]]}]})",
      R"({"channels": [{"name": "a", "points": [[0, 0]]}, {"name": "a", "points": [[0, 0]]}]})",
  };
  for (const char* text : bad) {
    auto doc = plat::json_parse(text);
    // These texts are all valid JSON, so the refusal has to come from the curve's own checks.
    ASSERT_TRUE(doc) << text;
    std::string why;
    EXPECT_FALSE(plat::Curve::from_json(*doc, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}

TEST(Curve, FilesMissingOrBrokenEvaluateToZeroWithADebugLine) {
  test::TestGame game(test::bare_options());
  game.write_file("good.json", kTwo);
  // The text stops in the middle of the points, so it already fails as JSON.
  game.write_file("broken.json", R"({"channels": [{"points": [[0, 1], )");
  const plat::Curve good = plat::load_curve(game.data_dir() + "/good.json");
  EXPECT_NEAR(good.value(0, 0.5), 20, 1e-9);

  for (const char* name : {"broken.json", "missing.json"}) {
    const std::string path = game.data_dir() + "/" + name;
    const plat::Curve c = plat::load_curve(path);
    EXPECT_EQ(c.channel_count(), 0);
    EXPECT_EQ(c.value(0, 0.5), 0);
    EXPECT_EQ(c.channel("curve1").value(0.5), 0);
    bool logged = false;
    // Searching backwards from position 0 makes rfind a test for a prefix; the reason after the
    // path is left open.
    for (const auto& l : game.debug_lines()) logged = logged || l.rfind("curve: " + path + ": ", 0) == 0;
    EXPECT_TRUE(logged) << name;
  }
}

TEST(Curve, FoundByBuiltInNameOrPath) {
  test::TestGame game(test::bare_options());
  // The tab's bob ships with the game.
  const plat::Curve& flag = plat::find_curve("sd/ipromo/flag_curve.json");
  ASSERT_GE(flag.channel_index("curve1"), 0);
  EXPECT_EQ(flag.channel("curve1").value(0), 0);
  EXPECT_LT(flag.channel("curve1").value(0.5), -0.5);
  EXPECT_EQ(flag.channel("curve1").value(1), 0);
  // Comparing addresses shows that the second lookup returns the same object instead of loading
  // the file again.
  EXPECT_EQ(&plat::find_curve("sd/ipromo/flag_curve.json"), &flag);  // loaded once

  game.write_file("mine/c.json", kTwo);  // the data folder comes first
  EXPECT_NEAR(plat::find_curve("mine/c.json").value(0, 1), 30, 1e-9);
  EXPECT_EQ(plat::find_curve("no_such_curve").channel_count(), 0);
  EXPECT_TRUE(game.has_debug_line("curve: no_such_curve: no such curve"));
}

TEST(Curve, BuiltInNamesComeFromTheIndex) {
  test::TestGame game(test::bare_options());
  // The index maps a name to a file relative to the asset folder.
  game.write_file("assets/curves.json", R"({"curves": {"crv_two": {"file": "curves/crv_two.json"},
                                                         "crv_out": {"file": "../good.json"}}})");
  game.write_file("assets/curves/crv_two.json", kTwo);
  // This file exists and is a valid curve, so the empty result for crv_out comes from its path
  // leaving the asset folder, not from a missing file.
  game.write_file("good.json", kTwo);
  game.engine().global<plat::RunConfig>().asset_dir = game.data_dir() + "/assets";
  EXPECT_NEAR(plat::find_curve("crv_two").channel("ramp").value(1), 30, 1e-9);
  EXPECT_EQ(plat::find_curve("crv_out").channel_count(), 0);  // names no file inside the asset dir
}

}  // namespace
