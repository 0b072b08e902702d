// A fresh boot fetches the five stand-in packs that the pack tool made, over HTTP.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "front_end/packs/downloader.h"
#include "platform/files/files.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"
#include "tests/support/local_http_server.h"
#include "tests/support/pack_source.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

const char* kPacks[] = {"apple_game", "sd/birds", "sd/g-8", "race_game", "sd/radio"};

// A file each pack holds.
std::string probe(const std::string& pack) {
  // Paths are relative to the pack folder, so they can be read only after the pack has landed.
  // sd/birds and sd/radio have no case of their own and use the placeholder.
  if (pack == "apple_game") return pack + "/spr_g4_0/spr_g4_0.json";
  if (pack == "sd/g-8") return pack + "/item_1.png";
  if (pack == "race_game") return pack + "/spr_road_part.png";
  return pack + "/placeholder.png";
}

// Both launches go through here with the same server and pack folder, so only the stored packs
// differ between them. pack_dir is set before start, because the first room may already look for
// packs.
std::unique_ptr<test::TestGame> launch(const test::LocalHttpServer& server, const std::string& pack_dir) {
  test::TestGameOptions o;
  o.first_room.clear();
  o.platform_ini = "[packs]\nsource = " + server.address("/") + "\n";
  o.files = {{"lang_new.ini", "[main]\nlang = en\n"}};
  auto game = std::make_unique<test::TestGame>(o);
  game->engine().global<plat::RunConfig>().pack_dir = pack_dir;
  game->start("room_start");
  game->engine().create<test::pack_answer_log>(0, 0, 0);
  return game;
}

TEST(PackEndToEnd, AFreshBootFetchesTheFivePacksInOrderAndTheNextLaunchFindsThem) {
  ASSERT_TRUE(fs::exists(std::string(COLOURS_PACKS_DIR) + "/sd/radio.zip"));
  test::ServeFolder opt;
  opt.root = COLOURS_PACKS_DIR;
  opt.lifetime_ms = 60000;
  test::LocalHttpServer server(opt);
  // Declared before the game and so destroyed after it. The folder has to outlast the first
  // launch, since the second must find the packs in it.
  test::PackSource home;
  const std::string pack_dir = home.dir() + "/packs";

  auto game = launch(server, pack_dir);
  DownloaderGlobals& g = downloader_globals();
  auto* log = game->engine().first<test::pack_answer_log>();
  std::vector<std::string> started;
  std::vector<std::string> seen;  // "start:<pack>" and "complete" as they happened
  size_t answers = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Waits for the packs and for the game to leave room_start. The loop also ends after a minute,
  // so the assertion after it has to tell success from a timeout.
  while (!(g.resources_ready && game->engine().room_name() != "room_start") &&
         std::chrono::steady_clock::now() < until) {
    game->step();
    // The index lives across frames, so each answer is taken once. Answers are read before the
    // loading state: when one pack completes and the next starts in the same frame, "complete" is
    // noted first, as the expected list needs.
    for (; answers < log->answers.size(); ++answers) {
      if (log->answers[answers].status != "download") seen.push_back(log->answers[answers].status);
    }
    if (g.resources_loading && (started.empty() || started.back() != g.resources_name)) {
      started.push_back(g.resources_name);
      seen.push_back("start:" + g.resources_name);
    }
    if (!g.for_load.empty()) {
      for (const PackEntry& p : g.for_load) {
        // Its files read only once its "complete" has come.
        ASSERT_EQ(!plat::read_path(probe(p.path)).empty(), p.ready == 1) << p.path;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(g.resources_ready);
  EXPECT_EQ(started, std::vector<std::string>(std::begin(kPacks), std::end(kPacks)));
  std::vector<std::string> expected;
  for (const char* p : kPacks) {
    expected.push_back(std::string("start:") + p);
    expected.push_back("complete");
  }
  EXPECT_EQ(seen, expected);
  for (const PackEntry& p : g.for_load) EXPECT_EQ(p.ready, 1) << p.path;
  // One request for each pack, with no retries. The count is kept because the same server also
  // serves the second launch.
  const size_t requests = server.paths().size();
  EXPECT_EQ(requests, 5u);
  // log belongs to the first game and must not be used from here on, so the second launch looks up
  // its own.
  game.reset();

  game = launch(server, pack_dir);
  // 400 frames include a 256-frame check, so a downloader that still lacked a pack would have sent
  // a request by then.
  game->step(400);
  EXPECT_TRUE(downloader_globals().resources_ready);
  EXPECT_FALSE(downloader_globals().resources_loading);
  EXPECT_EQ(server.paths().size(), requests);
  EXPECT_TRUE(game->engine().first<test::pack_answer_log>()->answers.empty());
}

}  // namespace
