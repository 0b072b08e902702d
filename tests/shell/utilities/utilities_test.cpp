#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/engine.h"
#include "shell/utilities.h"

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

class animated : public plat::Instance, public Skinned {
  OBJECT(animated, plat::Instance)
};

TEST(EqualsToOneof, CandidatesAndOneArray) {
  EXPECT_TRUE(equals_to_oneof(std::string("ru"), "en", "ru"));
  EXPECT_FALSE(equals_to_oneof(std::string("de"), "en", "ru"));
  EXPECT_TRUE(equals_to_oneof(3, std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(equals_to_oneof(4, std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(equals_to_oneof(3, std::vector<int>{}));
  EXPECT_FALSE(equals_to_oneof(3));
  // Values of the platform compare by kind and content: a number never equals its text.
  EXPECT_TRUE(equals_to_oneof(plat::Value(2.0), plat::Value("2"), plat::Value(2.0)));
  EXPECT_FALSE(equals_to_oneof(plat::Value(2.0), plat::Value("2"), plat::Value()));
}

TEST(ArrayFind, FirstIndexOrMinusOne) {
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
  game_rooms().push_back(g1);
  EXPECT_TRUE(is_game_room(g1));
  EXPECT_FALSE(is_game_room(engine.find_room("room_g2")));
  EXPECT_FALSE(is_game_room(nullptr));
}

TEST_F(UtilitiesTest, GameRoomsBelongToTheRun) {
  game_rooms().push_back(engine.find_room("room_g1"));
  {
    plat::Engine next{plat::EngineConfig{.seed = 1, .seeded = true, .frame_clock = true}};
    EXPECT_TRUE(game_rooms().empty());
  }
  EXPECT_EQ(game_rooms().size(), 1u);
}

TEST_F(UtilitiesTest, AnimationOfSelfAndOfAnId) {
  auto* a = engine.create<animated>(0, 0, 0);
  EXPECT_EQ(get_anim(*a), "");
  set_anim(*a, "idle");
  EXPECT_EQ(get_anim(*a), "idle");
  set_anim(a->id(), "action_1");
  EXPECT_EQ(get_anim(a->id()), "action_1");
}

TEST_F(UtilitiesTest, SkinIsAppliedAgainOnlyWhenWorn) {
  auto* bare = engine.create<animated>(0, 0, 0);
  auto* dressed = engine.create<animated>(0, 0, 0, [](animated& i) { i.skin = "red"; });
  set_anim(*bare, "idle");
  set_anim(*dressed, "idle");
  EXPECT_EQ(skeleton_hook::skin(*bare), "");
  EXPECT_EQ(skeleton_hook::skin(*dressed), "red");
  skeleton_hook::set_skin(*dressed, "other");
  set_anim(dressed->id(), "walk");
  EXPECT_EQ(skeleton_hook::skin(*dressed), "red");
}

TEST_F(UtilitiesTest, GoneInstanceHasNoAnimation) {
  auto* a = engine.create<animated>(0, 0, 0);
  set_anim(*a, "idle");
  const plat::InstId id = a->id();
  engine.destroy(a);
  EXPECT_EQ(get_anim(id), "");
  set_anim(id, "walk");
  EXPECT_EQ(get_anim(id), "");
  EXPECT_EQ(get_anim(plat::kNoInstance), "");
}

struct ProjectDirTest : ::testing::Test {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "colours-project-dir-test";
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override {
    set_start_parameters({});
    std::filesystem::remove_all(dir);
  }
  std::string descriptor(const std::string& name, const std::string& text) {
    std::ofstream((dir / name).string()) << text;
    return (dir / name).string();
  }
};

#ifdef COLOURS_DEV_BUILD

TEST_F(ProjectDirTest, DeveloperRunReadsTheDescriptor) {
  const std::string good = descriptor("good.json", R"({"project_dir": "/src/colours", "other": 1})");
  set_start_parameters({"-x", std::string(kDevRunMarker), good});
  EXPECT_EQ(get_project_dir(), "/src/colours");
}

TEST_F(ProjectDirTest, DeveloperRunGivesNothingOnAnyFault) {
  const std::string good = descriptor("good.json", R"({"project_dir": "/src/colours"})");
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
  set_start_parameters({std::string(kDevRunMarker), good});
  EXPECT_EQ(get_project_dir(), "");
}

#endif

}  // namespace
