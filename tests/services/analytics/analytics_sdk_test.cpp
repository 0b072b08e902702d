/*
 * Sends reports through the analytics service and compares what reaches the log file with what
 * reaches a collector over HTTP. Each test makes a bare game first, because the service is looked
 * up in the running engine. A log line can be read as soon as report() returns, while posting
 * happens on a worker, so tests that look at the server poll for its requests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/runtime/run_config.h"
#include "platform/runtime/settings.h"
#include "platform/services/analytics_sdk.h"
#include "tests/services/analytics/analytics_fixture.h"
#include "tests/support/local_http_server.h"

namespace {

// Looked up afresh on each call: once a test makes a second game, the same call reaches that
// game's service.
plat::AnalyticsSdk& sdk() { return plat::eng().global<plat::AnalyticsSdk>(); }

// The predicate is tried before the clock, so a condition that already holds returns at once;
// false means the time ran out.
template <class Pred>
bool wait_for(Pred pred, int max_ms = 30000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TEST(AnalyticsSdk, EveryReportIsOneJsonLine) {
  auto g = test::bare_game();
  sdk().start();
  sdk().report("new_session");
  sdk().report("mini_games", R"({"ocean":"enter"})");
  // The explicit length 4 takes in the stray byte 0xFF, which comes out as the three bytes EF BF
  // BD (U+FFFD).
  sdk().report(std::string("bad\xff", 4), "x");  // not UTF-8: replaced, never thrown
  const auto lines = g->analytics_lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"({"event":"new_session","json":null})");
  EXPECT_EQ(lines[1], R"({"event":"mini_games","json":"{\"ocean\":\"enter\"}"})");
  EXPECT_EQ(lines[2], "{\"event\":\"bad\xEF\xBF\xBD\",\"json\":\"x\"}");
}

TEST(AnalyticsSdk, TheLogGoesWhereTheRunSays) {
  auto g = test::bare_game();
  // Must be set before the first report, since that report starts the SDK.
  g->engine().global<plat::RunConfig>().analytics_log = g->data_dir() + "/logs/run.jsonl";
  sdk().report("session");  // starts the SDK on first use
  EXPECT_TRUE(sdk().started());
  EXPECT_EQ(g->read_file("logs/run.jsonl"), "{\"event\":\"session\",\"json\":null}\n");
  EXPECT_FALSE(g->file_exists("analytics.jsonl"));

  auto d = test::bare_game();
  // An empty path falls back to analytics.jsonl in the data folder.
  d->engine().global<plat::RunConfig>().analytics_log.clear();
  sdk().report("session");
  EXPECT_EQ(sdk().log_path(), d->data_dir() + "/analytics.jsonl");
  EXPECT_EQ(d->analytics_lines().size(), 1u);
}

TEST(AnalyticsSdk, LinesArePostedToTheCollector) {
  test::LocalHttpServer server(204, "", 2);
  // Port 0 means the server could not bind or listen.
  ASSERT_NE(server.port(), 0);
  auto g = test::bare_game({}, "[analytics]\ncollector = " + server.address("/collect") + "\n");
  sdk().start();
  sdk().report("session");
  sdk().report("funnel", R"({"ocean":{"enter":"1"}})");
  ASSERT_TRUE(wait_for([&] { return server.requests().size() == 2; }));
  const auto reqs = server.requests();
  EXPECT_EQ(reqs[0].rfind("POST /collect ", 0), 0u);
  EXPECT_NE(reqs[0].find("Content-Type: application/json"), std::string::npos);
  EXPECT_NE(reqs[0].find("\r\n\r\n" + g->analytics_lines()[0]), std::string::npos);
  EXPECT_NE(reqs[1].find("\r\n\r\n" + g->analytics_lines()[1]), std::string::npos);
}

// A collector that never answers holds the worker; the queue stays bounded, the
// excess is dropped and every line still reaches the log.
TEST(AnalyticsSdk, ASlowCollectorDropsWhatDoesNotFit) {
  test::LocalHttpServer server(200, "", 1, /*hold=*/true);
  auto g = test::bare_game({}, "[analytics]\ncollector = " + server.address() + "\n");
  sdk().start();
  sdk().report("first");
  // Waits until "first" has left the queue and occupies the worker. Otherwise it could still take
  // a queue place and make the drop count 41.
  ASSERT_TRUE(wait_for([&] { return server.requests().size() == 1; }));
  const int extra = static_cast<int>(plat::AnalyticsSdk::kQueueLimit) + 40;
  for (int i = 0; i < extra; ++i) sdk().report("e");
  EXPECT_EQ(sdk().dropped(), 40u);
  EXPECT_EQ(g->analytics_lines().size(), static_cast<size_t>(extra) + 1);
}

TEST(AnalyticsSdk, AnUnreachableOrBadCollectorStillLogs) {
  // A refused connection and a scheme that is not HTTP.
  for (const std::string& address : {std::string("http://127.0.0.1:1/"), std::string("ftp://127.0.0.1/")}) {
    auto g = test::bare_game({}, "[analytics]\ncollector = " + address + "\n");
    sdk().start();
    for (int i = 0; i < 5; ++i) sdk().report("session");
    EXPECT_EQ(g->analytics_lines().size(), 5u) << address;
  }
}

}  // namespace
