// Run-time images: the cache under a key, origins, failures and the release at room changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/globals.h"
#include "shell/view/load_sprite.h"
#include "shell/boot/room_goto_f.h"
#include "tests/support/test_game.h"

namespace {

// The start of a PNG: enough for the recording graphics, which read the size only.
std::string png_header(int w, int h) {
  std::string s = "\x89PNG\r\n\x1a\n";
  // The length is passed along because the literal holds zero bytes, at the first of which a plain
  // conversion would stop. The 13 counts the chunk's data: two four-byte sizes and the five bytes
  // that follow them.
  s += std::string("\0\0\0\x0d", 4) + "IHDR";
  for (int v : {w, h}) {
    // The sizes are written with the high byte first, as PNG wants them: 202 becomes 00 00 00 CA.
    for (int shift : {24, 16, 8, 0}) s += static_cast<char>((v >> shift) & 0xFF);
  }
  // Four zero bytes hold the checksum's place; no real checksum is computed.
  s += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
  return s;
}

// The tests compare three records of a load: the handle returned, the engine variable named by the
// key, and loaded_resources, the queue emptied when room_goto_f changes the room.
class LoadSprite : public ::testing::Test {
 protected:
  void SetUp() override {
    e.define_room("room_start");
    e.define_room("room_a");
    e.define_room("room_b");
    game.write_file("img/w101.png", png_header(101, 40));
    // Two frames of 101 pixels side by side, so one frame is as wide as w101.png.
    game.write_file("img/strip.png", png_header(202, 40));
    // The broken files exist but cannot be parsed, which tests a failure later than that of a
    // missing file.
    game.write_file("img/broken.png", "not a picture");
    game.write_file("img/broken.json", "{\"bones\": [");
    game.start("room_a");
  }
  plat::Graphics& g() { return e.gfx(); }
  // A reference to the shared queue itself, so a test can also push handles into it.
  std::deque<int>& list() { return shell_globals().loaded_resources; }
  double stored(const std::string& key) { return plat::value_number(e.vars()[key]); }
  int lines_with(const std::string& text) {
    int n = 0;
    for (const auto& l : game.debug_lines()) n += l == text;
    return n;
  }

  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
};

TEST_F(LoadSprite, OneLoadPerKeyUnlessForced) {
  const int a = load_sprite("k", "img/w101.png");
  // The gear is the picture handed out for a failed load. Were a the gear, the comparisons below
  // would say nothing about caching.
  ASSERT_NE(a, g().gear());
  EXPECT_EQ(load_sprite("k", "img/w101.png"), a);
  // The key decides, not the path.
  EXPECT_EQ(load_sprite("k", "img/strip.png"), a);
  EXPECT_EQ(list(), std::deque<int>{a});
  EXPECT_EQ(stored("k"), a);

  // A forced load replaces the stored handle but leaves the earlier image alive. Both stay queued,
  // so whatever still shows the old one can do so until the room changes.
  const int b = load_sprite("k", "img/w101.png", 1, 1, true);
  EXPECT_NE(b, a);
  EXPECT_TRUE(g().image_exists(a));
  EXPECT_EQ(list(), (std::deque<int>{a, b}));
  EXPECT_EQ(stored("k"), b);

  room_goto_f("room_b");
  // No step has run yet: the images are freed inside room_goto_f itself, not when the new room
  // starts.
  EXPECT_FALSE(g().image_exists(a));
  EXPECT_FALSE(g().image_exists(b));
  EXPECT_TRUE(list().empty());

  // The stored handle is dead: a fresh load, under a handle never used before.
  const int c = load_sprite("k", "img/w101.png");
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_TRUE(g().image_exists(c));
}

TEST_F(LoadSprite, OriginCodesPerAxis) {
  struct Case {
    // On each axis 0 means the near edge, 1 the middle and 2 the far edge; the other values are
    // taken as they are, fractions and negatives included. The middle is cut to a whole number:
    // 101 / 2 gives 50, not 50.5.
    double xcode, ycode, xorig, yorig;
  } const cases[] = {{0, 0, 0, 0}, {1, 1, 50, 20}, {2, 2, 101, 40}, {7.5, 3, 7.5, 3}, {2, 0, 101, 0}, {-5, 1, -5, 20}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.xcode) + ", " + std::to_string(c.ycode));
    // A fresh key per case is needed, since a repeated one would return the cached image with the
    // first case's origin.
    const int img = load_sprite("o" + std::to_string(n++), "img/w101.png", c.xcode, c.ycode);
    const plat::ImageInfo* info = g().image_info(img);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->xorig, c.xorig);
    EXPECT_EQ(info->yorig, c.yorig);
  }
  // A strip's origin is taken from one frame.
  const int strip = load_sprite("strip", "img/strip.png", 1, 1, false, 2);
  EXPECT_EQ(g().image_frames(strip), 2);
  // A frame is 202 / 2 = 101 wide, so its middle is 50; the whole strip would have given 101.
  EXPECT_EQ(g().image_info(strip)->xorig, 50);
}

TEST_F(LoadSprite, AnImageThatDoesNotLoadGivesTheGearOnce) {
  const struct {
    const char* path;
    // img/w101.png is a good picture, but its 101 columns do not divide into two frames.
    int frames;
  } bad[] = {{"img/missing.png", 1}, {"img/broken.png", 1}, {"img/w101.png", 2}, {"../outside.png", 1}, {"", 1}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.path);
    const std::string key = std::string("bad_") + b.path;
    const std::string line = "SPRITE LOAD FATAL ERROR! " + key + " file: " + b.path;
    EXPECT_EQ(load_sprite(key, b.path, 1, 1, false, b.frames), g().gear());
    EXPECT_EQ(stored(key), g().gear());
    EXPECT_EQ(lines_with(line), 1);
    // Stored under the key: the file is not tried again unless forced.
    EXPECT_EQ(load_sprite(key, b.path, 1, 1, false, b.frames), g().gear());
    EXPECT_EQ(lines_with(line), 1);
    EXPECT_EQ(load_sprite(key, b.path, 1, 1, true, b.frames), g().gear());
    EXPECT_EQ(lines_with(line), 2);
  }
  // A failed load queues nothing, although the gear's handle is stored under the key.
  EXPECT_TRUE(list().empty());
}

TEST_F(LoadSprite, SkeletonsKeepTheirOriginAndFailWithoutADebugLine) {
  const std::string path = "skeletons/spr_hand_help.json";
  // This load goes around load_sprite and does not enter the queue; it supplies the skeleton's own
  // origin for the comparison below.
  const int own = load_animation(path);
  ASSERT_NE(own, g().gear()) << plat::skeletons().error();
  const plat::ImageInfo* reference = g().image_info(own);
  ASSERT_EQ(reference->kind, plat::ImageKind::Skeleton);
  EXPECT_EQ(reference->bounds, plat::MaskBounds::Manual);

  // For a plain picture the codes 0 and 2 would move the origin to the left and bottom edges; a
  // skeleton ignores them.
  const int img = load_sprite("hand", path, 0, 2);
  ASSERT_NE(img, g().gear());
  EXPECT_TRUE(plat::skeletons().is_skeleton(img));
  EXPECT_EQ(g().image_info(img)->xorig, reference->xorig);
  EXPECT_EQ(g().image_info(img)->yorig, reference->yorig);
  EXPECT_EQ(list(), std::deque<int>{img});

  // The number of lines is compared before and after, so a message of whatever wording would be
  // noticed.
  const size_t lines = game.debug_lines().size();
  EXPECT_EQ(load_sprite("nope", "img/missing.json"), g().gear());
  EXPECT_EQ(load_sprite("torn", "img/broken.json"), g().gear());
  EXPECT_EQ(stored("torn"), g().gear());
  EXPECT_EQ(game.debug_lines().size(), lines);
  EXPECT_EQ(list(), std::deque<int>{img});

  free_res();
  EXPECT_FALSE(g().image_exists(img));
  // The skeleton library must forget the handle together with the graphics, or it would go on
  // treating a deleted image as a skeleton.
  EXPECT_FALSE(plat::skeletons().is_skeleton(img));
}

TEST_F(LoadSprite, FreeResSparesTheGearAndWhatIsAlreadyGone) {
  const int a = load_sprite("a", "img/w101.png");
  const int b = load_sprite("b", "img/w101.png");
  g().delete_image(a);
  list().push_back(g().gear());
  list().push_back(b);  // queued twice by other code
  // The queue now reads a, b, gear, b: a is already deleted, b is gone by its second turn, and the
  // gear has to survive because failed loads share it.
  free_res();
  EXPECT_TRUE(list().empty());
  EXPECT_TRUE(g().image_exists(g().gear()));
  EXPECT_FALSE(g().image_exists(b));
}

TEST_F(LoadSprite, EveryRoomChangeThroughRoomGotoFFreesAndARestartKeeps) {
  // Entering the room one is in counts as a change, too.
  for (const char* room : {"room_b", "room_a", "room_a"}) {
    SCOPED_TRACE(room);
    const int img = load_sprite("k", "img/w101.png");
    ASSERT_TRUE(g().image_exists(img));
    room_goto_f(room);
    // Checked before the step, while the old room is still the current one.
    EXPECT_FALSE(g().image_exists(img));
    EXPECT_TRUE(list().empty());
    game.step();
    EXPECT_EQ(e.room_name(), room);
  }

  const int kept = load_sprite("k", "img/w101.png");
  // The engine's own restart does not pass through room_goto_f, so the image lives on and its key
  // still finds it.
  e.room_restart();
  game.step();
  EXPECT_TRUE(g().image_exists(kept));
  EXPECT_EQ(load_sprite("k", "img/w101.png"), kept);

  // The start room is refused, and nothing is freed for it.
  room_goto_f("room_start");
  game.step();
  EXPECT_EQ(e.room_name(), "room_a");
  EXPECT_TRUE(g().image_exists(kept));
}

}  // namespace
