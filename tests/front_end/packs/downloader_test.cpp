// The downloader with the real asset-pack service.
#include <gtest/gtest.h>

#include "front_end/packs/downloader.h"
#include "platform/runtime/settings.h"
#include "shell/globals.h"
#include "tests/front_end/packs/pack_service_fixture.h"

namespace packs_test {
namespace {

// The downloader's own table order, which is also the order of its downloads. The flags are
// compared by position, so index 0 is apple_game.
const char* kPacks[] = {"apple_game", "sd/birds", "sd/g-8", "race_game", "sd/radio"};

// Runs a real downloader against the real service. A test fills the source with add_packs, calls
// make to boot the game and create the object, then moves through rooms with go and frame. make
// has to come first, since g is null until then. g shows what the downloader believes and log what
// the service answered, so the tests can hold one against the other.
struct DownloaderTest : ::testing::Test, PackService {
  downloader* dl = nullptr;
  DownloaderGlobals* g = nullptr;
  std::vector<std::string> started;  // packs in the order their downloads ran

  void add_packs(bool with_first = true, bool big = false) {
    for (const char* p : kPacks) {
      if (!with_first && std::string(p) == "apple_game") continue;
      if (big) {
        ASSERT_TRUE(src.add(p, {{"big.bin", test::noise(400 * 1024)}}, true));
      } else {
        ASSERT_TRUE(src.add(p, {{std::string(p) + ".txt", p}}));
      }
    }
  }
  void make(const std::string& source, bool online = true) {
    // The connection state has to be in the boot settings because the downloader reads it on
    // creation. A later change waits for its periodic check.
    boot(source, std::string("[network]\nconnected = ") + (online ? "1" : "0") + "\n");
    for (const char* r : {"room_start", "room_language", "room_other"}) game->engine().define_room(r);
    dl = game->engine().create<downloader>(0, 0, 100);
    g = &downloader_globals();
  }
  void go(const std::string& room) {
    game->engine().room_goto(room);
    frame();
  }
  void frame() {
    game->step();
    // A pack is noted when its name differs from the last one noted, so further frames of the same
    // download add nothing. A pack that restarts directly after itself is not noted again either.
    if (g->resources_loading && (started.empty() || started.back() != g->resources_name)) {
      started.push_back(g->resources_name);
    }
  }
  // Frames with real pauses until pred holds.
  template <class Pred>
  bool frames_until(Pred pred, double seconds = 15) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (!pred() && std::chrono::steady_clock::now() < until) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more after the loop, so a condition met in the very last frame still counts.
    return pred();
  }
  std::vector<int> flags() const {
    std::vector<int> out;
    for (const PackEntry& p : g->for_load) out.push_back(p.ready);
    return out;
  }
};

TEST_F(DownloaderTest, CreationBuildsTheListAndChecksEachPack) {
  make(src.dir());
  ASSERT_EQ(g->for_load.size(), 5u);
  const char* rooms[] = {"room_g6", "room_g11", "room_g8", "room_g9", "room_g12"};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(g->for_load[i].path, kPacks[i]);
    EXPECT_EQ(g->for_load[i].room, rooms[i]);
  }
  EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_FALSE(g->resources_ready);
  EXPECT_EQ(g->resources_name, "none");
  EXPECT_TRUE(g->internet_state);

  // All on the device: ready at once, and nothing is ever asked for.
  for (const char* p : kPacks) fs::create_directories(pack_dir() + "/" + p);
  // Packs are checked on creation, so the object is made again to notice the new folders. They are
  // empty, which is enough: the folder decides, not its files.
  game->engine().destroy(dl);
  dl = game->engine().create<downloader>(0, 0, 100);
  EXPECT_TRUE(g->resources_ready);
  go("room_other");
  // 300 frames reach past the 256-frame check, so a counter still at 0 shows that it does not run
  // once everything is ready.
  game->step(300);
  EXPECT_EQ(dl->frame_counter, 0);
  EXPECT_TRUE(log->answers.empty());
}

TEST_F(DownloaderTest, PacksComeInTableOrderOneAtATime) {
  add_packs();
  make(src.dir());
  go("room_other");
  ASSERT_TRUE(frames_until([&] { return g->resources_ready; }));
  EXPECT_EQ(started, std::vector<std::string>(std::begin(kPacks), std::end(kPacks)));
  EXPECT_EQ(flags(), (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_EQ(log->finals(), std::vector<std::string>(5, "complete"));
  EXPECT_EQ(g->resources_name, "none");
  EXPECT_EQ(g->resources_toload, "none");
  EXPECT_FALSE(g->resources_loading);
}

TEST_F(DownloaderTest, AMissingFirstPackHoldsBackTheOthers) {
  add_packs(false);
  make(src.dir());
  go("room_other");
  EXPECT_EQ(g->resources_name, "none");
  for (int check = 0; check < 3; ++check) {
    // Each turn gives two reasons to try again, a full 256 frames and a room start. The other four
    // archives are there, but the downloader does not skip past apple_game to reach them.
    game->step(256);
    go(check % 2 ? "room_other" : "room_g1");
  }
  settles();
  EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_TRUE(listing("./").empty());
  EXPECT_TRUE(started.empty());
}

TEST_F(DownloaderTest, OfflineAtBootTheFirst256FrameCheckAfterTheChangeStarts) {
  add_packs();
  make(src.dir(), false);
  EXPECT_FALSE(g->internet_state);
  go("room_other");
  EXPECT_FALSE(g->resources_loading);
  game->engine().global<plat::Settings>().set("network", "connected", "1");
  go("room_g1");  // a room start uses the state read last
  EXPECT_FALSE(g->resources_loading);
  EXPECT_EQ(g->resources_name, "none");
  int frames = 0;
  // Runs up to the frame before the check and asserts on the way that nothing starts early. The
  // limit of 300 ends the loop if the counter never reaches 255.
  while (dl->frame_counter != 255 && frames < 300) {
    frame();
    ++frames;
    EXPECT_FALSE(g->resources_loading);
  }
  // The frame after 255 does the check: it reads the connection again and starts the first pack in
  // that same frame.
  frame();
  EXPECT_TRUE(g->internet_state);
  EXPECT_TRUE(g->resources_loading);
  EXPECT_EQ(g->resources_name, "apple_game");
}

TEST_F(DownloaderTest, TheLanguageScreenCancelsAndLeavingAsksForTheSamePack) {
  add_packs(true, true);
  test::ServeFolder slow;
  slow.chunk = 8 * 1024;
  slow.chunk_delay_ms = 20;
  make(source(Via::Http, slow));
  go("room_other");
  ASSERT_TRUE(g->resources_loading);
  EXPECT_EQ(g->resources_name, "apple_game");
  go("room_language");
  frame();  // the "cancel" answer
  EXPECT_EQ(log->finals(), std::vector<std::string>{"cancel"});
  EXPECT_FALSE(g->resources_loading);
  EXPECT_EQ(g->resources_toload, "none");
  game->step(300);  // checks in the room start nothing
  EXPECT_FALSE(g->resources_loading);
  // Leaving does not wait for the next periodic check, as the room start asks again. No pack was
  // marked ready, so the choice falls on apple_game once more.
  go("room_other");
  EXPECT_TRUE(g->resources_loading);
  EXPECT_EQ(g->resources_name, "apple_game");
  EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(DownloaderTest, BusyLeavesItStarting) {
  add_packs(true, true);
  test::ServeFolder slow;
  slow.chunk = 8 * 1024;
  slow.chunk_delay_ms = 20;
  make(source(Via::Http, slow));
  // The test takes the service's one slot itself, with the last pack of the table, so the
  // downloader's request for apple_game is answered with busy.
  ASSERT_EQ(packs().download("sd/radio"), R"({"r":"start","size":0})");
  go("room_other");
  EXPECT_FALSE(g->resources_loading);
  // After busy the pack stays chosen in both names while the loading flag stays false.
  EXPECT_EQ(g->resources_toload, "apple_game");
  EXPECT_EQ(g->resources_name, "apple_game");
  // The service's answers are not the downloader's while it is not loading.
  ASSERT_TRUE(wait_finals(1));
  // sd/radio has finished, yet even its own flag, the fifth, stays 0.
  EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(g->resources_toload, "apple_game");
}

TEST_F(DownloaderTest, AnAnswerItCannotHandleIsReportedAndChangesNothing) {
  add_packs(true, true);
  test::ServeFolder slow;
  slow.chunk = 8 * 1024;
  // Twice the pause of the other slow tests, about two seconds in all, so apple_game is still on
  // its way while the answers below are fed in.
  slow.chunk_delay_ms = 40;
  make(source(Via::Http, slow));
  shell_globals().allowed_metrica_folders = {"other"};
  go("room_other");
  ASSERT_TRUE(g->resources_loading);
  // In turn: a status that is a number, no status at all, and progress without a total size.
  const std::vector<plat::ValueMap> bad = {
      {{"id", std::string("asset_packs")}, {"status", 5.0}},
      {{"id", std::string("asset_packs")}},
      {{"id", std::string("asset_packs")}, {"status", std::string("download")}, {"downloaded_size", 3.0}},
  };
  for (const plat::ValueMap& m : bad) {
    // Counting from here means that each bad answer must add exactly one report, whatever was
    // logged earlier.
    const size_t before = game->analytics_lines().size();
    game->async("asset_packs", m);
    game->step();
    const auto lines = game->analytics_lines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_NE(lines.back().find("Catched_errors"), std::string::npos) << lines.back();
    EXPECT_TRUE(g->resources_loading);
    EXPECT_EQ(g->resources_name, "apple_game");
  }
  // Texts are read tolerantly; answers of another service are not its own.
  game->async("asset_packs", {{"id", std::string("asset_packs")}, {"status", std::string("download")},
                              {"total_size", std::string("1000")}, {"downloaded_size", 250.0}});
  // Without the check of the id, this "complete" would mark apple_game as ready in the middle of
  // its transfer.
  game->async("asset_packs", {{"id", std::string("other_service")}, {"status", std::string("complete")}});
  game->step();
  EXPECT_TRUE(g->resources_loading);
  EXPECT_EQ(flags()[0], 0);
}

}  // namespace
}  // namespace packs_test
