// The asset-pack service over a local folder and over HTTP.
#include <gtest/gtest.h>

#include "platform/files/pack_archive.h"
#include "tests/front_end/packs/pack_service_fixture.h"

namespace packs_test {
namespace {

// Over HTTP this is the answer for a missing archive too, so a start there does not prove that the
// pack exists. Only the final answer tells.
const char* kStart0 = R"({"r":"start","size":0})";

// One entry sits in a subfolder, so a landed pack also shows that nested paths are unpacked.
const std::vector<test::ZipEntry> kSmall = {{"a.txt", "apple"}, {"img/b.png", "bb"}};

// Big enough to be caught mid-transfer when the server sends it slowly.
std::vector<test::ZipEntry> big_entries() { return {{"big.bin", test::noise(400 * 1024)}}; }

test::ServeFolder slow() {
  test::ServeFolder o;
  // 400 KB of noise in chunks of 8 KB is about 50 chunks, and 50 pauses of 20 ms make the second.
  // A smaller pack or larger chunks could let the transfer end before a test gets to cancel it.
  o.chunk = 8 * 1024;
  o.chunk_delay_ms = 20;  // about a second for the big pack
  return o;
}

// The folder size is that of the zip itself, not of the files in it. It is read from disk here, so
// the archive must already exist or file_size throws.
std::string start_answer(Via via, const test::PackSource& src, const std::string& pack) {
  if (via == Via::Http) return kStart0;
  return R"({"r":"start","size":)" + std::to_string(fs::file_size(src.dir() + "/" + pack + ".zip")) + "}";
}

// Runs each case once per transport. SetUp only puts archives in the source; a case must boot
// before it uses packs(), which leaves it room to add archives or choose server options first. It
// then compares the immediate answer of download, steps frames until wait_finals has seen the
// expected number of final answers, and checks the pack folder. Answers with status "download" are
// progress, while "complete", "cancel" and "error" are final.
struct ServiceTest : ::testing::TestWithParam<Via>, PackService {
  void SetUp() override {
    ASSERT_TRUE(src.add("apple_game", kSmall));
    ASSERT_TRUE(src.add("sd/birds", kSmall));
    ASSERT_TRUE(src.add("big", big_entries(), true));
  }
  void boot_with(test::ServeFolder opt = {}) { boot(source(GetParam(), std::move(opt))); }
  std::string start(const std::string& pack) { return start_answer(GetParam(), src, pack); }
  // A frame in mid-transfer: the slow server keeps an HTTP download going; a folder
  // copy may be done by then, so it stays in the frame it started in.
  void mid_transfer_frame() {
    if (GetParam() == Via::Http) game->step();
  }
};

TEST_P(ServiceTest, DownloadLandsThePackWithProgressAndOneCompletion) {
  boot_with();
  EXPECT_EQ(packs().download("sd/birds"), start("sd/birds"));
  // Checked before any frame runs: the call only starts the work, and the folder must not exist
  // yet.
  EXPECT_FALSE(fs::exists(pack_dir() + "/sd/birds"));
  ASSERT_TRUE(wait_finals(1));
  EXPECT_EQ(log->finals(), std::vector<std::string>{"complete"});
  // The folder appears in the frame that delivers "complete", never before.
  EXPECT_EQ(packs().check("sd/birds"), plat::AssetPacks::kReady);
  EXPECT_EQ(slurp(pack_dir() + "/sd/birds/img/b.png"), "bb");
  const size_t size = fs::file_size(src.dir() + "/sd/birds.zip");
  // All bits set is a frame number that no answer will have, so the first progress answer passes
  // the comparison below.
  std::uint64_t last_frame = ~std::uint64_t{0};
  for (const test::PackAnswer& a : log->answers) {
    if (a.status != "download") continue;
    // Progress carries the archive size over both transports, although the HTTP start answer said
    // 0.
    EXPECT_EQ(a.total, static_cast<double>(size));
    EXPECT_NE(a.frame, last_frame) << "two progress answers in one frame";
    last_frame = a.frame;
  }
  // Twenty more frames would expose a second "complete" that comes late.
  game->step(20);
  EXPECT_EQ(log->finals().size(), 1u);
  // A listing shows one level only: first the parent folder, then the pack inside it.
  EXPECT_EQ(listing("./"), std::vector<std::string>{"sd"});
  EXPECT_EQ(listing("sd"), std::vector<std::string>{"birds"});
  EXPECT_TRUE(partial_empty());
  // Already there: nothing is fetched.
  EXPECT_EQ(packs().download("sd/birds"), plat::AssetPacks::kReady);
}

TEST_P(ServiceTest, MissingArchive) {
  boot_with();
  // The folder source finds out during the call, so it refuses at once and no answer follows. Over
  // HTTP the download starts first and the missing file ends it with one "error".
  if (GetParam() == Via::Folder) {
    EXPECT_EQ(packs().download("race_game"), R"({"r":"not_found"})");
    game->step(5);
    EXPECT_TRUE(log->answers.empty());
  } else {
    EXPECT_EQ(packs().download("race_game"), kStart0);
    ASSERT_TRUE(wait_finals(1));
    EXPECT_EQ(log->finals(), std::vector<std::string>{"error"});
  }
  EXPECT_FALSE(packs().busy());
  EXPECT_TRUE(listing("./").empty());
  EXPECT_TRUE(settles());
}

TEST_P(ServiceTest, RefusedAnswersAtOnce) {
  boot_with();
  // The names break the rule in different ways: a parent step, an upper-case letter, an empty
  // part, an empty name, a trailing slash, a fifth part, a space. None of them leaves the service
  // busy, as the accepted download below shows.
  for (const char* name : {"../x", "A", "a//b", "", "..", "de/", "a/b/c/d/e", "sd/bi rds"}) {
    EXPECT_EQ(packs().download(name), R"({"r":"error"})") << name;
  }
  EXPECT_EQ(packs().download("apple_game"), start("apple_game"));
  // One download runs at a time. The turned-away call is not queued, so sd/birds has to be asked
  // for again once apple_game is done.
  EXPECT_EQ(packs().download("sd/birds"), R"({"r":"busy"})");
  ASSERT_TRUE(wait_finals(1));
  EXPECT_EQ(packs().download("sd/birds"), start("sd/birds"));
  ASSERT_TRUE(wait_finals(2));
  EXPECT_EQ(log->finals(), (std::vector<std::string>{"complete", "complete"}));
  EXPECT_EQ(listing("./"), (std::vector<std::string>{"apple_game", "sd"}));
  EXPECT_TRUE(partial_empty());
}

TEST_P(ServiceTest, CancelThenANewDownloadInTheSameFrame) {
  boot_with(slow());
  EXPECT_EQ(packs().download("big"), start("big"));
  mid_transfer_frame();
  packs().cancel();
  // The service is free as soon as cancel returns, though the "cancel" answer is delivered in a
  // later frame. That gap is what lets a new download start in this frame.
  EXPECT_FALSE(packs().busy());
  EXPECT_EQ(packs().download("apple_game"), start("apple_game"));
  // Index of the next answer to arrive, which must be the "cancel". With one progress answer for
  // big already logged, cancel_at is 1 and answers[1] is checked.
  const size_t cancel_at = log->answers.size();
  ASSERT_TRUE(wait_finals(2));
  EXPECT_EQ(log->finals(), (std::vector<std::string>{"cancel", "complete"}));
  EXPECT_EQ(log->answers[cancel_at].status, "cancel");
  const double small = static_cast<double>(fs::file_size(src.dir() + "/apple_game.zip"));
  // Later progress must carry the total of apple_game. Any other total would mean that the
  // cancelled transfer still reports.
  for (size_t i = cancel_at + 1; i < log->answers.size(); ++i) {
    if (log->answers[i].status == "download") {
      EXPECT_EQ(log->answers[i].total, small);
    }
  }
  EXPECT_TRUE(settles());
  // Gives the cancelled transfer time to show up after all, as a third final answer or as a landed
  // folder.
  game->step(30);
  EXPECT_EQ(log->finals().size(), 2u);
  EXPECT_EQ(packs().check("big"), R"({"r":"not_found"})");
  EXPECT_EQ(listing("./"), std::vector<std::string>{"apple_game"});
}

TEST_P(ServiceTest, CancelWithNothingRunningAnswersNothing) {
  boot_with();
  // An idle cancel must not queue an answer, which could be taken for the end of a later download.
  packs().cancel();
  game->step(10);
  EXPECT_TRUE(log->answers.empty());
}

TEST_P(ServiceTest, AbandonedDownloadLandsSilently) {
  boot_with(slow());
  EXPECT_EQ(packs().download("big"), start("big"));
  mid_transfer_frame();
  // An abandoned transfer runs on and its pack still lands, but its answers are dropped. The
  // service stays busy until then, so the next request is refused.
  packs().abandon();
  const size_t at = log->answers.size();
  EXPECT_EQ(packs().download("apple_game"), R"({"r":"busy"})");
  // No final answer will come, so wait_finals cannot be used here; the test polls check until the
  // folder is there.
  ASSERT_TRUE(run_until([&] { return packs().check("big") == plat::AssetPacks::kReady; }));
  EXPECT_FALSE(packs().busy());
  game->step(10);
  EXPECT_EQ(log->answers.size(), at);
  EXPECT_TRUE(partial_empty());
  EXPECT_EQ(listing("./"), std::vector<std::string>{"big"});
}

TEST_P(ServiceTest, AbandonThenCancelLeavesNothing) {
  boot_with(slow());
  EXPECT_EQ(packs().download("big"), start("big"));
  mid_transfer_frame();
  packs().abandon();
  // An abandoned download can still be cancelled, which frees the service at once. This cancel is
  // silent: the one final answer below belongs to apple_game.
  packs().cancel();
  EXPECT_EQ(packs().download("apple_game"), start("apple_game"));
  ASSERT_TRUE(wait_finals(1));
  EXPECT_EQ(log->finals(), std::vector<std::string>{"complete"});
  EXPECT_TRUE(settles());
  EXPECT_EQ(packs().check("big"), R"({"r":"not_found"})");
  EXPECT_EQ(listing("./"), std::vector<std::string>{"apple_game"});
}

TEST_P(ServiceTest, BodyThatIsNotAZip) {
  // The transfer itself succeeds, so the download starts normally. The error comes only when the
  // bytes turn out not to be an archive.
  ASSERT_TRUE(src.add_raw("junk", "<html>not found, sorry</html>"));
  boot_with();
  EXPECT_EQ(packs().download("junk"), start("junk"));
  ASSERT_TRUE(wait_finals(1));
  EXPECT_EQ(log->finals(), std::vector<std::string>{"error"});
  EXPECT_TRUE(listing("./").empty());
  EXPECT_TRUE(partial_empty());
}

// Each archive holds a good file and one hostile entry: nothing of it is kept, and
// nothing lands outside ".partial".
TEST_P(ServiceTest, HostileEntriesFailTheWholePack) {
  // In turn: a step out of the pack, the same behind a folder, an absolute path, backslashes as
  // separators, a drive letter, and an entry flagged as a link to a file elsewhere.
  const std::vector<test::ZipEntry> bad = {
      {"../x", "x"}, {"a/../../x", "x"}, {"/tmp/colours-hostile-x", "x"}, {"a\\..\\x", "x"},
      {"C:/x", "x"}, {"link", "/etc/passwd", true},
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    // The good file comes first in the list, so it may already be unpacked when the bad entry is
    // met. It must go as well.
    ASSERT_TRUE(src.add("evil" + std::to_string(i), {{"ok.txt", "fine"}, bad[i]}));
  }
  boot_with();
  for (size_t i = 0; i < bad.size(); ++i) {
    const std::string pack = "evil" + std::to_string(i);
    EXPECT_EQ(packs().download(pack), start(pack));
    // Final answers add up over the loop, so evil2 waits for three of them and only the last one
    // is looked at.
    ASSERT_TRUE(wait_finals(i + 1));
    EXPECT_EQ(log->finals().back(), "error") << bad[i].name;
    EXPECT_EQ(packs().check(pack), R"({"r":"not_found"})") << bad[i].name;
  }
  EXPECT_FALSE(fs::exists(pack_dir() + "/x"));
  EXPECT_FALSE(fs::exists(game->data_dir() + "/x"));
  EXPECT_FALSE(fs::exists("/tmp/colours-hostile-x"));
  EXPECT_TRUE(listing("./").empty());
  EXPECT_TRUE(partial_empty());
}

TEST_P(ServiceTest, EngineEndedMidTransferLeavesNoPack) {
  test::PackSource packs_home;  // outlives the games
  // Both boots get this same folder, so the second game meets whatever the first one left behind.
  const std::string dir = packs_home.dir() + "/packs";
  boot(source(GetParam(), slow()), "", dir);
  EXPECT_EQ(packs().download("big"), start("big"));
  mid_transfer_frame();
  // Ends the game while the transfer runs. A partly filled folder under the pack's own name must
  // not remain, because the next launch would take it for a ready pack.
  game.reset();
  EXPECT_FALSE(fs::exists(dir + "/big"));
  // A run that ended without its clean-up.
  fs::create_directories(dir + "/.partial/7/files");
  // Booting clears the planted leftovers: the partial area is already empty before any download is
  // asked for.
  boot(source(GetParam(), {}), "", dir);
  EXPECT_TRUE(listing("./").empty());
  EXPECT_TRUE(partial_empty());
  EXPECT_EQ(packs().download("apple_game"), start("apple_game"));
  ASSERT_TRUE(wait_finals(1));
  EXPECT_EQ(log->finals(), std::vector<std::string>{"complete"});
}

// Each TEST_P above runs once per value. via_name makes the last part of the test name, so its
// results must be distinct and valid in a test name.
INSTANTIATE_TEST_SUITE_P(Transports, ServiceTest, ::testing::Values(Via::Http, Via::Folder), via_name);

// What only HTTP has: redirects, stalls, dropped connections.
struct HttpTest : ::testing::Test, PackService {
  void SetUp() override { ASSERT_TRUE(src.add("big", big_entries(), true)); }
};

TEST_F(HttpTest, RedirectToAnotherPathIsFollowed) {
  test::ServeFolder o;
  o.redirects["/moved/big.zip"] = "/big.zip";
  // The source address ends in /moved, so the first request is /moved/big.zip and the redirect
  // target must follow as a second one.
  boot(source(Via::Http, o, "/moved"));
  EXPECT_EQ(packs().download("big"), kStart0);
  ASSERT_TRUE(wait_finals(1));
  EXPECT_EQ(log->finals(), std::vector<std::string>{"complete"});
  EXPECT_EQ(server->paths(), (std::vector<std::string>{"/moved/big.zip", "/big.zip"}));
}

TEST_F(HttpTest, RedirectToAnotherSchemeIsAnError) {
  test::ServeFolder o;
  // Host and file stay the same and only the scheme differs, so the case isolates the scheme.
  o.redirects["/big.zip"] = "ftp://127.0.0.1/big.zip";
  boot(source(Via::Http, o));
  EXPECT_EQ(packs().download("big"), kStart0);
  ASSERT_TRUE(wait_finals(1));
  EXPECT_EQ(log->finals(), std::vector<std::string>{"error"});
}

TEST_F(HttpTest, StallDropAndMissingLength) {
  struct Case {
    const char* what;
    test::ServeFolder opt;
    const char* final;
  };
  test::ServeFolder stall, drop, no_length;
  stall.stall_after = 5000;
  drop.drop_after = 5000;
  no_length.content_length = false;
  for (const Case& c : {Case{"stall", stall, "error"}, Case{"drop", drop, "error"},
                        Case{"no length", no_length, "complete"}}) {
    // Every case boots afresh, so one final answer is expected each time. The one-second timeout
    // keeps the stall case short.
    boot(source(Via::Http, c.opt), "stall_timeout_s = 1\n");
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(packs().download("big"), kStart0) << c.what;
    ASSERT_TRUE(wait_finals(1)) << c.what;
    EXPECT_EQ(log->finals(), std::vector<std::string>{c.final}) << c.what;
    if (std::string(c.what) == "stall") {
      // Shows that the stalled transfer was given its timeout and did not fail early for some
      // other reason. The bound is a little under the full second to leave room for timing.
      EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(900));
    }
    for (const test::PackAnswer& a : log->answers) {
      if (std::string(c.what) == "no length" && a.status == "download") {
        // With no length from the server the total is reported as 0 and the download still
        // completes, so code that divides by the total must expect 0.
        EXPECT_EQ(a.total, 0) << c.what;
      }
    }
    EXPECT_TRUE(settles()) << c.what;
    game.reset();
  }
}

TEST(AssetPackSource, NoSourceOrAnotherSchemeIsNoSource) {
  for (const char* source : {"", "ftp://127.0.0.1/packs"}) {
    PackService s;
    s.boot(source);
    EXPECT_EQ(s.packs().download("apple_game"), R"({"r":"error"})") << source;
    EXPECT_EQ(s.packs().download("apple_game"), R"({"r":"error"})") << source;
    // Two calls are made, yet an unsupported scheme is logged once and an empty source not at all.
    int refusals = 0;
    for (const std::string& l : s.game->debug_lines()) refusals += l.find("pack source refused") != std::string::npos;
    EXPECT_EQ(refusals, std::string(source).empty() ? 0 : 1) << source;
  }
}

TEST(AssetPackSource, TheTestSeamAnswersOnce) {
  PackService s;
  s.boot("");
  // The planted answer is used up by one call; the second call gets the ordinary error of a
  // service without a source.
  s.packs().set_next_answer("{\"r\":\"surprise\"}");
  EXPECT_EQ(s.packs().download("apple_game"), "{\"r\":\"surprise\"}");
  EXPECT_EQ(s.packs().download("apple_game"), R"({"r":"error"})");
}

TEST(PackNames, TheNameRule) {
  // Parts are joined by single slashes, and four is the most allowed: a/b/c/d passes and a/b/c/d/e
  // does not.
  for (const char* good : {"apple_game", "sd/birds", "sd/g-8", "de", "a/b/c/d"}) {
    EXPECT_TRUE(plat::AssetPacks::is_pack_name(good)) << good;
  }
  for (const char* bad : {"", "..", "../x", "A", "a//b", "de/", "/de", "a/b/c/d/e", "a.b", "sd\\birds"}) {
    EXPECT_FALSE(plat::AssetPacks::is_pack_name(bad)) << bad;
  }
}

TEST(PackNames, TheListingStaysInsideThePackArea) {
  PackService s;
  s.boot("");
  // All six folders exist on disk, but those whose names break the pack rule are left out of the
  // listing.
  for (const char* d : {"de", "sd/birds", "sd/radio", ".partial/3", "Upper", "a.b"}) {
    fs::create_directories(s.pack_dir() + "/" + d);
  }
  EXPECT_EQ(s.listing("./"), (std::vector<std::string>{"de", "sd"}));
  EXPECT_EQ(s.listing("sd/"), (std::vector<std::string>{"birds", "radio"}));
  // A path outside the area gives an empty list. The last one starts inside, at sd, but its two
  // parent steps end above the root.
  for (const char* outside : {"..", "../", "/", "/etc", ".partial", "sd/../.."}) {
    EXPECT_TRUE(s.listing(outside).empty()) << outside;
  }
  // scan keeps the top level only: sd is in the result, while birds and radio inside it are not.
  s.packs().scan();
  EXPECT_EQ(s.packs().scanned(), (std::vector<std::string>{"de", "sd"}));
}

}  // namespace
}  // namespace packs_test
