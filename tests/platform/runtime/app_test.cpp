/*
 * Checks two parsers that share one shape: input goes in, a result object and an error string are
 * filled by reference, and a bool tells success. Good input is judged by the fields it fills. Bad
 * input must return false and leave an error that points at its source, the flag for options and
 * the line number for scripts.
 */
#include <gtest/gtest.h>

#include "platform/app/options.h"
#include "platform/app/script.h"

namespace {

TEST(Options, BadFlagsAreRefusedWithTheirName) {
  // The first string of each list doubles as the text expected in the error, so a new case must
  // start with the flag at fault.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},           {"--frames"},          {"--frames", "-1"},    {"--frames", "ten"},
      {"--display", "800"},  {"--display", "ax1"},  {"--state", "12"},     {"--state", "x:y"},
      {"--device-language", "EN"}, {"--data-dir", ""},
  };
  for (const auto& args : bad) {
    plat::AppOptions o;
    std::string err;
    EXPECT_FALSE(plat::parse_options(args, o, err)) << args[0];
    EXPECT_NE(err.find(args[0]), std::string::npos) << err;
  }
}

TEST(Options, GoodFlags) {
  plat::AppOptions o;
  std::string err;
  ASSERT_TRUE(plat::parse_options({"--headless", "--seed", "7", "--frames", "120", "--display", "0x720", "--state",
                                   "119:s.json", "--state", "5:t.json", "--device-language", "ro"},
                                  o, err))
      << err;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(*o.seed, 7u);
  EXPECT_EQ(*o.frames, 120u);
  // The first number of the pair may be 0, while "800" without a second number is refused above.
  EXPECT_EQ(o.display->first, 0);
  ASSERT_EQ(o.states.size(), 2u);
  EXPECT_EQ(o.states[0].first, 119u);
  EXPECT_EQ(o.states[0].second, "s.json");
  EXPECT_EQ(o.device_language, "ro");
}

TEST(Script, ParsesEachKind) {
  std::vector<plat::ScriptEvent> ev;
  std::string err;
  ASSERT_TRUE(plat::parse_script(R"({"frame":3,"touch":"press","finger":1,"x":10,"y":20.5}

{"frame":1,"key":"back"}
{"frame":2,"async":{"kind":"ads","map":{"id":"x","sta":1,"ok":true}}}
{"frame":2,"async":{}}
)",
                                 ev, err))
      << err;
  ASSERT_EQ(ev.size(), 4u);
  // The input frames are 3, 1, 2, 2. The two events of frame 2 keep their input order, so "ads"
  // stays before the empty async object.
  EXPECT_EQ(ev[0].kind, plat::ScriptEvent::Kind::Back);  // sorted by frame
  EXPECT_EQ(ev[1].async.kind, "ads");
  EXPECT_TRUE(ev[1].async.has_map);
  EXPECT_EQ(plat::map_number(ev[1].async.map, "sta"), 1);
  EXPECT_EQ(plat::map_number(ev[1].async.map, "ok"), 1);
  EXPECT_EQ(ev[2].async.kind, "system");
  EXPECT_FALSE(ev[2].async.has_map);
  EXPECT_EQ(ev[3].finger, 1);
  EXPECT_DOUBLE_EQ(ev[3].y, 20.5);
}

TEST(Script, MalformedLineIsNamed) {
  // The first text puts a valid line before the bad one, so the reported number must be the
  // position of the fault, counted from 1.
  const std::pair<const char*, const char*> bad[] = {
      {"{\"frame\":1,\"key\":\"back\"}\nnot json", "line 2"},
      {"{\"frame\":-1,\"key\":\"back\"}", "line 1"},
      {"{\"frame\":1,\"touch\":\"tap\",\"finger\":0,\"x\":1,\"y\":1}", "line 1"},
      {"{\"frame\":1,\"touch\":\"press\",\"finger\":5,\"x\":1,\"y\":1}", "line 1"},
      {"{\"frame\":1}", "line 1"},
      {"{\"frame\":1,\"async\":{\"map\":[1]}}", "line 1"},
  };
  for (auto [text, where] : bad) {
    std::vector<plat::ScriptEvent> ev;
    std::string err;
    EXPECT_FALSE(plat::parse_script(text, ev, err)) << text;
    EXPECT_NE(err.find(where), std::string::npos) << err;
  }
}

}  // namespace
