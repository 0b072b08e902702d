// The video player alone: the stand-in's pictures at their times, its answers, bad files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/gfx/gl_graphics.h"
#include "platform/runtime/engine.h"
#include "platform/video/video_player.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

// Every answer of the player, with the play frame it came in.
class answers : public plat::Instance {
  OBJECT(answers, plat::Instance)

 public:
  struct Got {
    std::string what;
    int id;
    std::uint64_t frame;
  };
  std::vector<Got> got;
  void on_async(const plat::AsyncEvent& ev) override {
    // Answers of other async kinds are dropped, so the counts below hold video answers only.
    if (ev.kind != plat::VideoPlayer::kAsyncKind) return;
    got.push_back({plat::value_text(ev.map.at(plat::VideoPlayer::kKey)),
                   static_cast<int>(plat::value_number(ev.map.at("id"))), plat::eng().frame_number()});
  }
  int count(const std::string& what) const {
    return static_cast<int>(std::count_if(got.begin(), got.end(), [&](const Got& g) { return g.what == what; }));
  }
};

struct VideoPlayerTest : ::testing::Test {
  // Declaration order matters: the engine and player references are taken from the game, so it
  // must be constructed before them.
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  plat::VideoPlayer& player = e.global<plat::VideoPlayer>();
  answers* log = nullptr;

  void SetUp() override {
    e.define_room("rm_video");
    game.start("rm_video");
    // Created once the room runs, since the instance has to exist in the engine to receive async
    // answers.
    log = e.create<answers>(0, 0, 0);
  }

  // An unreadable file gives an empty string, which the caller has to test before cutting it up.
  std::string stand_in() const {
    auto bytes = plat::file_read(plat::read_path("qb_promo.mp4"));
    return bytes ? *bytes : std::string();
  }
};

TEST_F(VideoPlayerTest, TheStandInShowsItsColoursAtTheirTimesAndEndsOnce) {
  std::string error;
  auto display = test::open_gl_display(e, 256, 144, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  // The downcast relies on the display having opened; before that the test has already skipped.
  auto& gl = static_cast<plat::GlGraphics&>(e.gfx());
  const int v = player.open("qb_promo.mp4");
  ASSERT_NE(v, 0);
  EXPECT_EQ(player.width(v), 1024);
  EXPECT_EQ(player.height(v), 576);
  game.step();
  ASSERT_EQ(log->count("ready"), 1);
  player.start(v);
  const std::uint64_t start = e.frame_number();

  // Draws the current picture into a small offscreen target and reads the pixel at its centre (32,
  // 18 of 64 x 36). The target is cleared to black first, so a draw that shows nothing can't pass
  // for red, green or blue.
  auto colour_now = [&] {
    const int t = gl.create_target(64, 36);
    gl.set_target(t);
    gl.clear(plat::kBlack, 1);
    player.draw(v, 0, 0, 64, 36);
    gl.reset_target();
    const std::vector<std::uint8_t> px = gl.read_target(t);
    gl.free_target(t);
    return test::rgba_at(px, 64, 32, 18);
  };
  struct Case {
    // At 60 frames a second the cases fall at 0.5, 1.5 and 2.5 s, each half a second away from the
    // nearest change of colour.
    int frames;  // of play
    int r, g, b;
  } cases[] = {{30, 255, 0, 0}, {90, 0, 255, 0}, {150, 0, 0, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frames));
    // Steps are counted from the start frame, not from the last case: the first case steps 30
    // frames, the second 60 more.
    game.step(static_cast<int>(start + c.frames - e.frame_number()));
    EXPECT_NEAR(player.play_time(v), c.frames / 60.0, 1e-9);
    const auto p = colour_now();
    EXPECT_NEAR(p[0], c.r, 12);
    EXPECT_NEAR(p[1], c.g, 12);
    EXPECT_NEAR(p[2], c.b, 12);
  }
  // Goes from frame 150 to 185, five past the 180 frames that 3 s take.
  game.step(static_cast<int>(start + 185 - e.frame_number()));
  ASSERT_EQ(log->count("end"), 1);
  const auto end = std::find_if(log->got.begin(), log->got.end(), [](const auto& g) { return g.what == "end"; });
  EXPECT_NEAR(static_cast<double>(end->frame - start), 180, 1) << "within a frame of 3 s";
  game.step(60);
  EXPECT_EQ(log->count("end"), 1);
  EXPECT_EQ(log->count("error"), 0);
  player.close(v);
}

TEST_F(VideoPlayerTest, BadFilesOpenAsNothingOrAnswerError) {
  game.write_file("text.mp4", "not a video at all\n");
  EXPECT_EQ(player.open("text.mp4"), 0);
  EXPECT_EQ(player.open("missing.mp4"), 0);
  EXPECT_EQ(player.open("../escape.mp4"), 0);
  const auto& lines = game.debug_lines();
  // Each refused open must leave one line; rfind at position 0 is a test for the prefix.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("video: ", 0) == 0; }),
            3);

  const std::string whole = stand_in();
  ASSERT_FALSE(whole.empty());
  // A share of 0.0 leaves an empty file, 0.95 loses only the tail.
  for (double share : {0.0, 0.02, 0.3, 0.6, 0.95}) {
    SCOPED_TRACE("kept " + std::to_string(share));
    game.write_file("cut.mp4", whole.substr(0, static_cast<size_t>(whole.size() * share)));
    // The log lives for the whole test, so the previous cut's answers have to go before this one
    // is counted.
    log->got.clear();
    const int v = player.open("cut.mp4");
    // Refusing the file at once is as good as answering later; only an opened one owes a final
    // answer.
    if (v == 0) continue;
    game.step();
    player.start(v);
    // 240 frames leave a second beyond the full 180, so a late "end" or "error" is still counted.
    game.step(240);
    EXPECT_EQ(log->count("error") + log->count("end"), 1) << "one final answer";
    player.close(v);
  }
  // A damaged middle: the packets after a third of the file overwritten.
  std::string damaged = whole;
  // Every seventh byte of the middle third changes, while the first and last thirds stay whole.
  for (size_t i = damaged.size() / 3; i < damaged.size() * 2 / 3; i += 7) damaged[i] = static_cast<char>(i * 31);
  game.write_file("damaged.mp4", damaged);
  log->got.clear();
  if (const int v = player.open("damaged.mp4"); v != 0) {
    game.step();
    player.start(v);
    game.step(240);
    EXPECT_EQ(log->count("error") + log->count("end"), 1);
    player.close(v);
  }
}

TEST_F(VideoPlayerTest, NothingComesAfterAClose) {
  const int v = player.open("qb_promo.mp4");
  ASSERT_NE(v, 0);
  game.step();
  player.start(v);
  game.step(179);  // "end" is due in the next frame
  player.close(v);
  EXPECT_FALSE(player.is_open(v));
  // The "ready" answer may already be in the log, so the test compares with this size and not with
  // zero.
  const size_t before = log->got.size();
  game.step(30);
  EXPECT_EQ(log->got.size(), before);
  player.draw(v, 0, 0, 100, 100);  // nothing, no crash
  player.close(v);

  // Closed before its first picture was even asked for.
  const int w = player.open("qb_promo.mp4");
  ASSERT_NE(w, 0);
  EXPECT_NE(w, v) << "handles are not reused";
  // Closed in the frame it was opened, so not even "ready" may arrive in the next five frames.
  player.close(w);
  game.step(5);
  EXPECT_EQ(log->got.size(), before);
}

}  // namespace
