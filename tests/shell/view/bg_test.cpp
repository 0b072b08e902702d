// The room background: its picture table, persistent rooms and the shorts' music.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/engine.h"
#include "shell/view/bg.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/boot/room_goto_f.h"
#include "shell/view/setup_view.h"
#include "shell/sound/snd.h"
#include "tests/support/test_game.h"

namespace {

// Each test starts in kFirstRoom with a single bg at depth 1000 and then changes rooms, so the
// checks show how that one instance reacts to a room's start. The pointer b is taken once in SetUp
// and used after every change, so the tests rely on the instance outliving its room.
class Background : public ::testing::Test {
 protected:
  void SetUp() override {
    declare_rooms(e);
    e.define_room("room_wide", 2000, 600);
    e.set_display(2000, 1000);
    game.start(kFirstRoom);
    b = e.create<bg>(0, 0, 1000);
  }
  void go(const std::string& room) {
    // The change takes effect in the step, so the name is checked after it. A failed ASSERT here
    // leaves only this helper; the calling test runs on.
    room_goto_f(room);
    game.step();
    ASSERT_EQ(e.room_name(), room);
  }
  std::string picture_path() {
    // A handle with no image gives an empty path, so a missing picture fails the comparison
    // instead of dereferencing null.
    const plat::ImageInfo* info = e.gfx().image_info(b->sprite_index);
    return info ? info->path : std::string();
  }
  static bool ends_with(const std::string& s, const std::string& tail) {
    // The size test must come first: with a tail longer than the path the subtraction would wrap
    // round and compare() would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  }

  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  bg* b = nullptr;
};

TEST_F(Background, ShowsEachRoomsPicture) {
  // The number is that of the picture file, not of the room: room_g4, room_g5 and room_g7 share
  // picture 4, and no room here expects 8.
  std::vector<std::pair<std::string, int>> table = {
      {"room_language", 0}, {"room_galery", 0}, {"room_menu_old", 0}, {"room_g1", 1},      {"room_g2", 2},
      {"room_g3", 3},       {"room_g4", 4},     {"room_g5", 4},       {"room_g7", 4},      {"room_g6", 5},
      {"room_g8", 6},       {"room_pc_new", 7}, {"room_roadmap", 9},  {"room_menu_new", 10},
  };
  for (int s = 0; s < 20; ++s) table.emplace_back("rm_short_" + std::to_string(s) + "_land", 0);

  for (const auto& [room, n] : table) {
    SCOPED_TRACE(room);
    go(room);
    const std::string file = "sd/bg/" + std::to_string(n) + ".png";
    EXPECT_TRUE(ends_with(picture_path(), file)) << picture_path();
    // The handle is also kept in the engine variable named after the picture, sprbg4 for room_g7
    // for example, and must be the one the instance shows.
    EXPECT_EQ(plat::value_number(e.vars()["sprbg" + std::to_string(n)]), b->sprite_index);
    EXPECT_TRUE(b->visible);
    // room_g6 sits before room_g8 in the table, so the pass through it also shows that the depth
    // of 0 is put back to 1000.
    EXPECT_EQ(b->depth, room == "room_g6" ? 0 : 1000);
    EXPECT_EQ(b->x, 512);
    EXPECT_EQ(b->y, 287.5);
    // Centred origin: the stand-in pictures are 1400 x 800.
    EXPECT_EQ(e.gfx().image_info(b->sprite_index)->xorig, 700);
    EXPECT_EQ(e.gfx().image_info(b->sprite_index)->yorig, 400);
  }
}

TEST_F(Background, OutsideTheTableItHidesAndRefitsTheView) {
  go("room_g6");
  go("room_wide");
  EXPECT_FALSE(b->visible);
  EXPECT_EQ(b->depth, 1000);
  EXPECT_TRUE(ends_with(picture_path(), "sd/bg/0.png"));
  EXPECT_EQ(b->x, 1000);
  EXPECT_EQ(b->y, 300);
  // 2000 x 600 on a 2:1 display: heightened to 2000 x 1000.
  EXPECT_EQ(view_globals().view_y, -200);
  // The 400 units of added height are split evenly above and below the room, which is why the view
  // starts at -200.
  EXPECT_EQ(e.view().h, 1000);
  go("room_g1");
  EXPECT_TRUE(b->visible);
}

TEST_F(Background, ARestartReusesThePictureAndAPersistentRoomIsLeftAlone) {
  go("room_g2");
  const int picture = b->sprite_index;
  e.room_restart();
  game.step();
  EXPECT_EQ(b->sprite_index, picture);

  go("room_g3");
  EXPECT_FALSE(e.gfx().image_exists(picture));

  const int g3 = b->sprite_index;
  e.set_room_persistent(*e.find_room("room_g4"), true);
  // Depth 7 and view x 33 are markers: had bg handled this room as usual, the depth would have
  // become 1000.
  b->depth = 7;
  e.view().x = 33;
  go("room_g4");
  EXPECT_EQ(b->sprite_index, g3);
  EXPECT_EQ(b->depth, 7);
  // A refit would give -63: 575 units of height on a 2:1 display need a width of 1150, and (1024 -
  // 1150) / 2 = -63.
  EXPECT_EQ(e.view().x, 0);  // the room's build reset it; bg did not refit
}

TEST_F(Background, StartsTheShortsLoopOnceWhileMusicAndVoiceAreOn) {
  plat::Audio& audio = game_audio();
  const int loop = sound_named(bg::kShortsMusic);
  // Without this check an unknown sound could let the cases that expect silence pass for no
  // reason.
  ASSERT_NE(loop, -1);
  ShellGlobals& g = shell_globals();

  struct Case {
    double music, voice;
    bool plays;
  } const cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.music) + " " + std::to_string(c.voice));
    // The first case leaves the loop playing, so it is stopped here, and the detour through
    // room_menu_old makes the next entry into a short a change from an ordinary room.
    audio.stop_all();
    go("room_menu_old");
    g.music = c.music;
    g.voice = c.voice;
    go("rm_short_3_land");
    EXPECT_EQ(audio.is_playing(loop), c.plays);
  }

  audio.stop_all();
  g.music = g.voice = 1;
  go("room_g1");
  EXPECT_FALSE(audio.is_playing(loop));
  go("rm_short_0_land");
  const int voice = b->shorts_music;
  ASSERT_TRUE(audio.is_playing(voice));
  // Already playing: the next short keeps that voice, looping.
  go("rm_short_19_land");
  EXPECT_EQ(b->shorts_music, voice);
  game.step(200);
  EXPECT_TRUE(audio.is_playing(voice));
}

}  // namespace
