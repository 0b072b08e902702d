/*
 * Checks small helpers: searching lists, reading numbers from text, the list of game rooms, the
 * animation and skin of skeleton instances, and the project directory taken from the start
 * parameters. The plain helpers need no engine. UtilitiesTest starts one with three rooms, and
 * AnimTest adds a skeleton that SkeletonFile writes to a temporary folder and the skeleton library
 * loads. The project directory tests depend on the build: one set is compiled for developer
 * builds, another for the rest.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/utilities/utilities.h"

namespace {

struct UtilitiesTest : ::testing::Test {
  plat::Engine engine{plat::EngineConfig{.seed = 1, .seeded = true, .frame_clock = true}};
  void SetUp() override {
    engine.define_room("room_menu_old");
    engine.define_room("room_g1");
    engine.define_room("room_g2");
    engine.start("room_menu_old");
  }
};

// Serves both as an instance that wears a skin and, with the skin left empty, as one that does
// not.
class animated : public plat::Instance, public Skinned {
  OBJECT(animated, plat::Instance)
};

// A skeleton with two animations and two skins; the atlas needs no more than a PNG
// header for the recording graphics.
struct SkeletonFile {
  // ctest runs each case in its own process at the same time: one folder each.
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                              ("colours-utilities-skeleton-" + std::to_string(::getpid()));
  SkeletonFile() {
    std::filesystem::create_directories(dir);
    std::string png = "\x89PNG\r\n\x1a\n";
    // The explicit lengths matter: without them each string would end at its first zero byte.
    png += std::string("\0\0\0\x0d", 4) + "IHDR" + std::string("\0\0\0\x08\0\0\0\x08", 8);
    png += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream((dir / "bear.png").string(), std::ios::binary) << png;
    std::ofstream((dir / "bear.json").string()) << R"({
      "name": "bear",
      "atlas": {"image": "bear.png", "regions": {"body": [0, 0, 8, 8]}},
      "bones": [{"name": "root"}],
      "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
      "skins": {"default": {"body": {"body": {"width": 8, "height": 8}}}, "red": {"body": {"body": {}}}},
      "animations": {"idle": {"frames": 10}, "walk": {"frames": 10}, "action_1": {"frames": 10}},
      "default_animation": "idle"
    })";
  }
  ~SkeletonFile() { std::filesystem::remove_all(dir); }
  std::string path() const { return (dir / "bear.json").string(); }
};

TEST(EqualsToOneof, CandidatesAndOneArray) {
  EXPECT_TRUE(equals_to_oneof(std::string("ru"), "en", "ru"));
  EXPECT_FALSE(equals_to_oneof(std::string("de"), "en", "ru"));
  // A single vector stands for the list of its elements and is not compared as a whole.
  EXPECT_TRUE(equals_to_oneof(3, std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(equals_to_oneof(4, std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(equals_to_oneof(3, std::vector<int>{}));
  // With no candidates at all the answer is false.
  EXPECT_FALSE(equals_to_oneof(3));
  // Values of the platform compare by kind and content: a number never equals its text.
  EXPECT_TRUE(equals_to_oneof(plat::Value(2.0), plat::Value("2"), plat::Value(2.0)));
  // Neither the text "2" nor an empty value matches the number 2.
  EXPECT_FALSE(equals_to_oneof(plat::Value(2.0), plat::Value("2"), plat::Value()));
}

TEST(ArrayFind, FirstIndexOrMinusOne) {
  // "b" stands at 1 and at 3; the lower index wins.
  EXPECT_EQ(array_find(std::vector<std::string>{"a", "b", "a", "b"}, "b"), 1);
  EXPECT_EQ(array_find(std::vector<int>{5}, 5), 0);
  EXPECT_EQ(array_find(std::vector<int>{1, 2}, 3), -1);
  EXPECT_EQ(array_find(std::vector<int>{}, 0), -1);
}

TEST(FReal, TextsAndNone) {
  struct Case {
    plat::Value in;
    double want;
  };
  // Whitespace is dropped everywhere, even between digits, so " 1 2 " gives 12. Then the number at
  // the front counts and the rest is ignored: "12abc" gives 12, but "abc12" gives 0. Words such as
  // "inf", hexadecimal text and a value too large for a double also give 0, and a value that is
  // already a number passes through.
  const Case cases[] = {
      {plat::Value(), 0},         {std::string(" 1 2 "), 12},   {std::string("abc"), 0},
      {std::string(""), 0},       {std::string("   "), 0},      {std::string("42"), 42},
      {std::string("-5"), -5},    {std::string("+3"), 3},       {std::string(" - 2 . 5 "), -2.5},
      {std::string("3.25"), 3.25}, {std::string(".5"), 0.5},    {std::string("-.5"), -0.5},
      {std::string("1e3"), 1000}, {std::string("\t7\n"), 7},    {std::string("inf"), 0},
      {std::string("-"), 0},      {std::string("."), 0},        {std::string("nan5"), 0},
      {std::string("abc12"), 0},  {std::string("12abc"), 12},   {std::string("0x1A"), 0},
      {std::string("1e999"), 0},  {7.5, 7.5},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(f_real(c.in), c.want) << plat::value_text(c.in);
}

TEST_F(UtilitiesTest, GameRoomsEmptyUntilFilled) {
  const plat::RoomDef* g1 = engine.find_room("room_g1");
  EXPECT_FALSE(is_game_room(g1));
  // The list starts empty and is filled by its user; defining a room does not make it a game room.
  game_rooms().push_back(g1);
  EXPECT_TRUE(is_game_room(g1));
  EXPECT_FALSE(is_game_room(engine.find_room("room_g2")));
  // A null room is refused even when the list has entries.
  EXPECT_FALSE(is_game_room(nullptr));
}

TEST_F(UtilitiesTest, GameRoomsBelongToTheRun) {
  game_rooms().push_back(engine.find_room("room_g1"));
  {
    // While this second engine lives, game_rooms() gives its own empty list. Once it is gone the
    // first engine's list is back with its one entry, so the list is not shared by the whole
    // process.
    plat::Engine next{plat::EngineConfig{.seed = 1, .seeded = true, .frame_clock = true}};
    EXPECT_TRUE(game_rooms().empty());
  }
  EXPECT_EQ(game_rooms().size(), 1u);
}

struct AnimTest : UtilitiesTest {
  // As a member it exists before SetUp loads it, and its folder is removed when the fixture goes.
  SkeletonFile file;
  int bear = -1;
  void SetUp() override {
    // The base must run first, so that the engine has started before the skeleton is loaded.
    UtilitiesTest::SetUp();
    bear = plat::skeletons().load(engine.gfx(), file.path());
    // 0 is a valid image number; only a negative one means that loading failed.
    ASSERT_GE(bear, 0) << plat::skeletons().error();
  }
  animated* make(const std::string& skin = "") {
    return engine.create<animated>(0, 0, 0, [&](animated& i) {
      i.sprite_index = bear;
      i.skin = skin;
    });
  }
};

TEST_F(AnimTest, AnimationOfSelfAndOfAnId) {
  auto* a = make();
  EXPECT_EQ(get_anim(*a), "idle");
  set_anim(*a, "walk");
  EXPECT_EQ(get_anim(*a), "walk");
  // Asks the skeleton itself, so get_anim cannot merely be repeating a name that set_anim stored.
  EXPECT_EQ(a->skeleton->animation(), "walk");
  // The same pair of functions also takes an id in place of the instance.
  set_anim(a->id(), "action_1");
  EXPECT_EQ(get_anim(a->id()), "action_1");
  // Without a skeleton there is no animation to set or read.
  auto* flat = engine.create<animated>(0, 0, 0);
  set_anim(*flat, "walk");
  EXPECT_EQ(get_anim(*flat), "");
}

TEST_F(AnimTest, SkinIsAppliedAgainOnlyWhenWorn) {
  auto* bare = make();
  auto* dressed = make("red");
  // Put on from outside, while the instance's own skin stays empty. set_anim then has nothing to
  // apply and leaves "red" in place.
  skeleton_hook::set_skin(*bare, "red");
  set_anim(*bare, "walk");
  set_anim(*dressed, "walk");
  EXPECT_EQ(skeleton_hook::skin(*bare), "red");
  EXPECT_EQ(skeleton_hook::skin(*dressed), "red");
  // This instance has "red" as its own skin, so the next set_anim puts it back over "default".
  skeleton_hook::set_skin(*dressed, "default");
  set_anim(dressed->id(), "idle");
  EXPECT_EQ(skeleton_hook::skin(*dressed), "red");
}

TEST_F(AnimTest, GoneInstanceHasNoAnimation) {
  auto* a = make();
  set_anim(*a, "walk");
  // Taken before the destroy, because the pointer must not be used after it.
  const plat::InstId id = a->id();
  engine.destroy(a);
  EXPECT_EQ(get_anim(id), "");
  // Setting through the id of a gone instance is ignored, as is reading through kNoInstance.
  set_anim(id, "idle");
  EXPECT_EQ(get_anim(id), "");
  EXPECT_EQ(get_anim(plat::kNoInstance), "");
}

struct ProjectDirTest : ::testing::Test {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                              ("colours-project-dir-test-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override {
    // The parameters are not held by the fixture, so they are emptied here to keep them from
    // reaching the next test.
    set_start_parameters({});
    std::filesystem::remove_all(dir);
  }
  // Writes a descriptor and returns its full path, ready to be passed as a start parameter.
  std::string descriptor(const std::string& name, const std::string& text) {
    std::ofstream((dir / name).string()) << text;
    return (dir / name).string();
  }
};

#ifdef COLOURS_DEV_BUILD

TEST_F(ProjectDirTest, DeveloperRunReadsTheDescriptor) {
  const std::string good = descriptor("good.json", R"({"project_dir": "/src/colours", "other": 1})");
  // The marker need not come first; the parameter after it is taken as the descriptor's path.
  // Other keys in the descriptor do no harm.
  set_start_parameters({"-x", std::string(kDevRunMarker), good});
  EXPECT_EQ(get_project_dir(), "/src/colours");
}

TEST_F(ProjectDirTest, DeveloperRunGivesNothingOnAnyFault) {
  const std::string good = descriptor("good.json", R"({"project_dir": "/src/colours"})");
  // In order: no parameters, a path without the marker, the marker without a path, a missing file,
  // a folder, broken JSON, an array at the top, no project_dir key, and a project_dir that is not
  // text. Each gives an empty directory and not an error.
  const std::vector<std::vector<std::string>> runs = {
      {},
      {good},
      {std::string(kDevRunMarker)},
      {std::string(kDevRunMarker), (dir / "missing.json").string()},
      {std::string(kDevRunMarker), dir.string()},
      {std::string(kDevRunMarker), descriptor("broken.json", R"({"project_dir": )")},
      {std::string(kDevRunMarker), descriptor("array.json", R"(["project_dir"])")},
      {std::string(kDevRunMarker), descriptor("none.json", R"({"folder": "/src"})")},
      {std::string(kDevRunMarker), descriptor("number.json", R"({"project_dir": 5})")},
  };
  for (const auto& params : runs) {
    set_start_parameters(params);
    EXPECT_EQ(get_project_dir(), "") << (params.empty() ? "" : params.back());
  }
}

#else

TEST_F(ProjectDirTest, ReleaseBuildIgnoresTheMarker) {
  const std::string good = descriptor("good.json", R"({"project_dir": "/src/colours"})");
  // The same kind of parameters that yield the directory in a developer build give nothing here.
  set_start_parameters({std::string(kDevRunMarker), good});
  EXPECT_EQ(get_project_dir(), "");
}

#endif

}  // namespace
