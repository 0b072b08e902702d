/*
 * Tests the file layer on a real temporary folder: joining names safely, the order in which
 * folders are searched, atomic writes, ini files, checksummed maps, bounded JSON parsing and
 * folder locks. Damaged or unsuitable input is expected to read as missing or as the default. Most
 * checks write a file by one route and read it back by another, so a failure may lie on either
 * side. Tests on the fixture get a fresh game and data folder each, and leave nothing for the
 * next.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "platform/files/json_file.h"
#include "platform/runtime/run_config.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
 protected:
  test::TestGame game{test::bare_options()};
  // Initialised from the game, so it has to be declared after it.
  std::string dir = game.data_dir();
  std::string path(const std::string& name) const { return dir + "/" + name; }
  // The marker tells a missing file from an empty one.
  std::string read(const std::string& name) const { return plat::file_read(path(name)).value_or("<none>"); }
};

TEST(JoinInside, RefusesNamesThatLeaveTheFolder) {
  // Parts are judged one by one: "..a" is an ordinary name, while "..", "." and empty parts are
  // refused. That is why "a//b" and the trailing slash of "a/" fail as well.
  const struct {
    const char* name;
    bool ok;
  } cases[] = {
      {"a.txt", true},  {"de/hello.ogg", true}, {"..a", true},    {"", false},     {"/etc/passwd", false},
      {"..", false},    {"../x", false},        {"a/../../x", false}, {"a//b", false}, {"./a", false},
      {"a/.", false},   {"a/", false},
  };
  for (const auto& c : cases) {
    auto p = plat::join_inside("/data", c.name);
    EXPECT_EQ(p.has_value(), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(*p, std::string("/data/") + c.name);
    }
  }
  // The length is given because a plain literal would end at the NUL and pass as "a".
  EXPECT_FALSE(plat::join_inside("/data", std::string_view("a\0b", 3)));
}

TEST_F(Files, ReadsLookInDataThenPacksThenShippedAssets) {
  plat::RunConfig& rc = game.engine().global<plat::RunConfig>();
  rc.asset_dir = dir + "/assets";
  for (const char* d : {"/packs/de", "/assets/de"}) fs::create_directories(dir + d);
  // The files are added from the last place searched to the first, so each new one must take over
  // from the one before.
  game.write_file("assets/de/a.ogg", "asset");
  EXPECT_EQ(plat::read_path("de/a.ogg"), dir + "/assets/de/a.ogg");
  game.write_file("packs/de/a.ogg", "pack");
  EXPECT_EQ(plat::read_path("de/a.ogg"), dir + "/packs/de/a.ogg");
  game.write_file("de/a.ogg", "data");
  EXPECT_EQ(plat::read_path("de/a.ogg"), dir + "/de/a.ogg");
  EXPECT_EQ(plat::read_path("de/none.ogg"), "");
  // This path leads back to a file that exists, yet it is refused, because it climbs out of the
  // folder on the way.
  EXPECT_EQ(plat::read_path("../" + fs::path(dir).filename().string() + "/de/a.ogg"), "");
  EXPECT_EQ(plat::data_path("../x"), "");
}

TEST_F(Files, InterruptedWriteLeavesTheOldFile) {
  ASSERT_TRUE(plat::file_write(path("save.ini"), "old"));
  {
    // Only stage is called, so leaving the block stands for an interrupted write: the destructor
    // removes the temporary file and the target keeps its old text.
    plat::AtomicWrite w(path("save.ini"));
    ASSERT_TRUE(w.stage("new contents"));
    // A crash here: the new text is only in the temporary file.
    EXPECT_EQ(read("save.ini"), "old");
    EXPECT_EQ(plat::file_read(w.temp_path()).value_or(""), "new contents");
  }
  EXPECT_EQ(read("save.ini"), "old");
  EXPECT_FALSE(plat::file_exists(path("save.ini.tmp")));

  // A half-written temporary file left by a crash does not stand in the way.
  game.write_file("save.ini.tmp", "garb");
  ASSERT_TRUE(plat::file_write(path("save.ini"), "new"));
  EXPECT_EQ(read("save.ini"), "new");
  EXPECT_FALSE(plat::file_exists(path("save.ini.tmp")));
}

TEST_F(Files, WriteCreatesFoldersAndFailsOutsideAWritablePlace) {
  EXPECT_TRUE(plat::file_write(path("a/b/c.txt"), "x"));
  EXPECT_EQ(read("a/b/c.txt"), "x");
  EXPECT_FALSE(plat::file_write("", "x"));
  EXPECT_FALSE(plat::file_write(path("a/b/c.txt/d"), "x"));  // a file stands where the folder would be
}

TEST_F(Files, TextExistsDelete) {
  EXPECT_FALSE(plat::text_read_first_line(path("t.txt")));
  // The empty line in the middle has to survive the round trip.
  ASSERT_TRUE(plat::text_write_lines(path("t.txt"), {"one", "", "three"}));
  EXPECT_EQ(plat::text_read_first_line(path("t.txt")).value_or(""), "one");
  EXPECT_EQ(plat::text_read_lines(path("t.txt")).value_or(std::vector<std::string>{}),
            (std::vector<std::string>{"one", "", "three"}));
  EXPECT_TRUE(plat::file_exists(path("t.txt")));
  EXPECT_TRUE(plat::file_delete(path("t.txt")));
  EXPECT_FALSE(plat::file_exists(path("t.txt")));
  EXPECT_TRUE(plat::file_delete(path("t.txt")));  // already gone
}

TEST_F(Files, BufferReadsBytesAndLittleEndianWords) {
  game.write_file("b.bin", std::string("\x01\x02\x03\x04\xff", 5));
  auto b = plat::Buffer::load(path("b.bin"));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->size(), 5u);
  EXPECT_EQ(b->u8(4), 0xff);
  // The lowest byte comes first: 01 02 03 04 reads as 0x04030201.
  EXPECT_EQ(b->u32le(0), 0x04030201u);
  // From offset 2 only the bytes 03 04 ff are left, and the missing top byte counts as 0.
  EXPECT_EQ(b->u32le(2), 0x00ff0403u);  // past the end reads 0
  EXPECT_EQ(b->u8(100), 0);
  EXPECT_FALSE(plat::Buffer::load(path("none.bin")));
}

TEST_F(Files, IniReadsWithDefaultsAndWritesBackOnClose) {
  {
    plat::IniFile ini(path("s.ini"));
    EXPECT_EQ(ini.read_text("main", "lang", "xx"), "xx");
    EXPECT_EQ(ini.read_number("main", "voice", 1), 1);
  }
  // A write on close without any change would create the file here.
  EXPECT_FALSE(plat::file_exists(path("s.ini"))) << "reading alone writes nothing";
  {
    // The values reach the disk when this object is destroyed at the end of the block, so the
    // reader below must open the file after that.
    plat::IniFile ini(path("s.ini"));
    ini.write_number("main", "voice", 0);
    ini.write_number("main", "ratio", 0.1);
    ini.write_text("main", "lang", "de");
    ini.write_text("main", "bad", "abc");
    ini.write_text("vars", "k", "1");
  }
  plat::IniFile ini(path("s.ini"));
  EXPECT_EQ(ini.read_number("main", "voice", 1), 0);
  // Compared exactly, which holds only if the number is written with enough digits to come back
  // unchanged.
  EXPECT_EQ(ini.read_number("main", "ratio", 0), 0.1);
  // Whole numbers are stored without decimals, so the same entry reads as "0" when asked for as
  // text.
  EXPECT_EQ(ini.read_text("main", "voice", ""), "0");
  EXPECT_EQ(ini.read_text("main", "lang", "xx"), "de");
  EXPECT_EQ(ini.read_number("main", "bad", 7), 7) << "a text that is not a number reads as the default";
  EXPECT_EQ(ini.read_number("main", "lang", 7), 7);
  EXPECT_EQ(ini.read_number("vars", "k", 0), 1);
}

// The text is the shortest that reads back as the same number, so a third takes 16 digits.
// Negative zero loses its sign.
TEST(IniNumbers, WholeWithoutDecimalsOthersShortestExact) {
  const struct {
    double v;
    const char* text;
  } cases[] = {{1, "1"}, {0, "0"}, {-0.0, "0"}, {-3, "-3"}, {0.5, "0.5"}, {0.1, "0.1"}, {1.0 / 3, "0.3333333333333333"},
               {123456789, "123456789"}};
  for (const auto& c : cases) EXPECT_EQ(plat::IniFile::number_text(c.v), c.text) << c.v;
}

TEST_F(Files, IniGarbageFileReadsAsEmpty) {
  // The length is passed because the text begins with a NUL and would otherwise be empty.
  game.write_file("g.ini", std::string("\x00\xff[[[\n=\n", 7));
  plat::IniFile ini(path("g.ini"));
  EXPECT_EQ(ini.read_number("main", "voice", 1), 1);
}

TEST_F(Files, ProtectedMapRoundTripsAndRejectsDamage) {
  // The keys are not in alphabetical order, so a map that sorted its members would fail the
  // comparison below.
  plat::Json map = plat::Json::parse(R"({"skin":"default","b":[1,2.5,"x"],"a":{"n":null}})");
  ASSERT_TRUE(plat::protected_map_save(path("m.dat"), map));
  auto back = plat::protected_map_load(path("m.dat"));
  ASSERT_TRUE(back);
  EXPECT_EQ(plat::json_write(*back), plat::json_write(map)) << "members keep their order";

  const std::string good = read("m.dat");
  std::string flipped = good;
  // One letter changes and the text remains valid JSON, so only the checksum can catch it.
  flipped[flipped.find("default")] = 'D';
  std::string other_sum = good;
  // Flips the lowest bit of the character before the last quote, so a 4 would become a 5: here the
  // map is intact and the sum is wrong.
  other_sum[other_sum.rfind('"') - 1] ^= 1;
  // The later rows are a file cut in half, an empty one, text that is not JSON, a map without its
  // sum, a list where the map belongs, and a list at the top.
  const std::string damaged[] = {
      flipped, other_sum, good.substr(0, good.size() / 2), "", "not json", R"({"skin":"default"})",
      R"({"map":[1,2],"sum":"0"})", R"([1,2])",
  };
  for (const std::string& text : damaged) {
    game.write_file("m.dat", text);
    EXPECT_FALSE(plat::protected_map_load(path("m.dat"))) << text;
  }
  EXPECT_FALSE(plat::protected_map_load(path("missing.dat")));
  // Only an object can be saved as a protected map.
  EXPECT_FALSE(plat::protected_map_save(path("l.dat"), plat::Json::array()));
}

TEST(Json, ParseErrorIsCaughtWithItsMessage) {
  std::string err;
  EXPECT_FALSE(plat::json_parse("{\"a\":", &err));
  EXPECT_FALSE(err.empty());
  auto ok = plat::json_parse(R"({"z":1,"a":2})");
  ASSERT_TRUE(ok);
  EXPECT_EQ(plat::json_write(*ok), R"({"z":1,"a":2})");
}

TEST(ListText, RoundTripsAndRefusesOtherTexts) {
  // An empty value is written as null, and the comma inside the text must not split it in two.
  std::vector<plat::Value> list{3.0, std::string("a,b"), std::monostate{}, 0.5};
  const std::string text = plat::list_to_text(list);
  EXPECT_EQ(text, R"([3.0,"a,b",null,0.5])");
  auto back = plat::list_from_text(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, list);
  // The fallback holds one element, so a refusal would give size 1 and cannot pass for an empty
  // list.
  EXPECT_EQ(plat::list_from_text("[]").value_or(std::vector<plat::Value>{1.0}).size(), 0u);
  // Lists are flat: nested lists, objects and booleans are refused along with broken text.
  for (const char* bad : {"", "{}", "[1,[2]]", "[{\"a\":1}]", "[true]", "[1,"}) EXPECT_FALSE(plat::list_from_text(bad)) << bad;
}

}  // namespace

namespace {

// A depth of 2 gives "[[]]".
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(Json, DepthSizeAndMembersAreBoundedBeforeAnyValueIsBuilt) {
  std::string many = "{";
  // Counting up to and including the bound makes one member too many.
  for (std::size_t i = 0; i <= plat::kMaxJsonMembers; ++i) many += "\"k" + std::to_string(i) + "\":0,";
  // Replaces the comma after the last member with the closing brace.
  many.back() = '}';
  const struct {
    const char* name;
    std::string text;
    bool ok;
    const char* error;
  } cases[] = {
      {"at the depth bound", nested(plat::kMaxJsonDepth), true, ""},
      {"one level past it", nested(plat::kMaxJsonDepth + 1), false, "nested deeper than 64 levels"},
      {"100000 deep", "{\"m\":{\"k\":" + nested(100000) + "},\"s\":0}", false, "nested deeper"},
      {"100000 deep, never closed", std::string(100000, '['), false, "nested deeper"},
      {"brackets inside a text are no nesting", "[\"" + std::string(100000, '[') + "\"]", true, ""},
      {"past the size bound", "\"" + std::string(plat::kMaxJsonBytes, 'a') + "\"", false, "larger than"},
      {"too many members", many, false, "members"},
      {"a NUL byte", std::string("[1,\0 2]", 7), false, "parse error"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(plat::json_parse(c.text, &error).has_value(), c.ok) << c.name;
    // Accepted rows expect an empty text, which is found in any string, so this line checks only
    // the refused ones.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    // The sorting parser has to keep the same bounds.
    EXPECT_EQ(plat::json_parse_sorted(c.text).has_value(), c.ok) << c.name;
  }
}

// A folder, FIFO, socket or device in place of a file reads as missing, at once,
// with its reason; the same for a link to one, and for a file past the bound.
TEST_F(Files, OnlyRegularFilesAreRead) {
  fs::create_directory(path("folder"));
  // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would hang the
  // test.
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
  fs::create_symlink(path("fifo"), path("link_to_fifo"));
  // This device never reaches an end, so reading it whole would not finish.
  fs::create_symlink("/dev/zero", path("link_to_device"));
  plat::file_write(path("big"), std::string(100, 'x'));
  plat::file_write(path("good"), "{}");
  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"folder", "is a folder"},   {"fifo", "is a FIFO"}, {"link_to_fifo", "is a FIFO"},
      {"link_to_device", "is a device"}, {"missing", ""},
  };
  for (const auto& c : cases) {
    std::string why = "?";
    EXPECT_FALSE(plat::file_read(path(c.name), &why)) << c.name;
    // The expected reason is a prefix. For the missing file it is empty and matches anything, so
    // there only the refusal counts.
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.name << ": " << why;
    EXPECT_FALSE(plat::protected_map_load(path(c.name))) << c.name;
  }
  std::string why;
  // The file has 100 bytes, one more than the bound passed here.
  EXPECT_FALSE(plat::file_read(path("big"), &why, 99));
  EXPECT_EQ(why, "is larger than 99 bytes");
  // Reading the head takes the first 4 bytes, whatever the size of the file.
  EXPECT_EQ(plat::file_read_head(path("big"), 4).value_or(""), "xxxx");
  EXPECT_EQ(plat::file_read(path("good")).value_or(""), "{}");

  // Without `why`, one debug line names the file; a missing file says nothing.
  game.engine().log().clear();
  plat::IniFile ini(path("fifo"));
  EXPECT_FALSE(plat::file_read(path("missing")));
  // One line for both calls: the FIFO opened as an ini file accounts for it and the missing file
  // adds none.
  ASSERT_EQ(game.debug_lines().size(), 1u);
  EXPECT_EQ(game.debug_lines()[0], "files: " + path("fifo") + " is a FIFO, not a file; read as missing");

  // The read order passes over what is not a file.
  plat::RunConfig& rc = game.engine().global<plat::RunConfig>();
  rc.asset_dir = dir + "/assets";
  // The data folder is searched first and holds a FIFO of the same name, so the shipped file is
  // reached only if that is skipped.
  plat::file_write(rc.asset_dir + "/fifo", "shipped");
  EXPECT_EQ(plat::read_path("fifo"), rc.asset_dir + "/fifo");
}

TEST_F(Files, WritesNeverFollowALinkOut) {
  // A sibling of the data folder, named after it so that games running side by side do not share
  // it.
  const std::string outside = dir + "/../" + fs::path(dir).filename().string() + "-outside";
  fs::create_directories(outside);
  fs::create_directory_symlink(outside, path("cache"));
  // The name looks harmless as text; only following the link on disk shows that it leads out of
  // the folder.
  EXPECT_FALSE(plat::file_write_inside(dir, "cache/a.png", "png"));
  EXPECT_FALSE(plat::file_write_inside(dir, "../x.png", "png"));
  // Creates the folder "own" as well, which the link made further down needs.
  EXPECT_TRUE(plat::file_write_inside(dir, "own/deeper/a.png", "png"));
  EXPECT_EQ(read("own/deeper/a.png"), "png");
  // A link left where the temporary goes is replaced, not written through.
  std::ofstream(outside + "/target") << "kept";
  fs::create_symlink(outside + "/target", path("own/b.png.tmp"));
  EXPECT_TRUE(plat::file_write_inside(dir, "own/b.png", "new"));
  EXPECT_EQ(plat::file_read(outside + "/target").value_or(""), "kept");
  EXPECT_EQ(read("own/b.png"), "new");
  EXPECT_FALSE(fs::exists(outside + "/a.png"));
  // Lies beside the data folder, so it is removed by hand.
  fs::remove_all(outside);
}

TEST_F(Files, OneLockPerFolder) {
  // Held through a pointer so that the lock can be released in the middle of the test.
  auto first = std::make_unique<plat::FolderLock>();
  plat::FolderLock second, third;
  std::string why;
  ASSERT_TRUE(first->acquire(dir));
  // The lock also holds against a second object in the same process, not only against another
  // program.
  EXPECT_FALSE(second.acquire(dir, &why));
  EXPECT_EQ(why, "already running");
  first.reset();
  EXPECT_TRUE(third.acquire(dir)) << "free once the first is gone";
}

}  // namespace
