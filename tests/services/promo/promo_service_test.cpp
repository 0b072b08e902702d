// The cross-promotion service: the catalogue from a folder or over HTTP, the current
// icon promo, the static entries, and bad catalogues.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/files/files.h"
#include "platform/runtime/settings.h"
#include "platform/services/promo.h"
#include "tests/services/promo/promo_fixture.h"
#include "tests/support/local_http_server.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;
using promo_test::answers;

// Runs the service in a bare game with one room. The room is defined before the start, and the
// counter is created after it, as an instance needs a running room.
struct Service {
  explicit Service(const std::string& ini = "") : game(opts(ini)), e(game.engine()) {
    e.define_room("room_t");
    game.start("room_t");
    counter = e.create<answers>(0, 0, 0);
  }
  static test::TestGameOptions opts(const std::string& ini) {
    test::TestGameOptions o = test::bare_options();
    o.platform_ini = ini;
    return o;
  }
  // To be set before the first start of the service, because the catalogue is fetched once per
  // run.
  void source(const std::string& s) { e.global<plat::Settings>().set("promo", "source", s); }
  plat::Promo& p() { return e.global<plat::Promo>(); }
  bool answered(int n, int max_frames = 600) {
    // n is the total of both kinds since the game began, not the number of new answers.
    return game.step_until([&] { return counter->ipromo + counter->spromo >= n; }, max_frames);
  }
  // For answers that wait on a worker: frames with a pause between them, 15 s at most.
  bool answered_in_time(int n) {
    for (int i = 0; i < 3000; ++i) {
      if (counter->ipromo + counter->spromo >= n) return true;
      // The answer is delivered to the counter by a frame, so sleeping alone would not be enough.
      game.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  test::TestGame game;
  plat::Engine& e;
  answers* counter = nullptr;
};

TEST(PromoService, StoreIdsAndCacheNames) {
  // The id is the value of a parameter named exactly "id", up to the next "&" or "#"; "xid" does
  // not match and gives an empty text.
  struct Case {
    const char* link;
    const char* id;
  } cases[] = {
      {"https://s.example/app?id=com.a.b", "com.a.b"}, {"https://s.example/app?x=1&id=com.c&y=2", "com.c"},
      {"https://s.example/app?xid=1", ""},            {"https://s.example/app", ""},
      {"https://s.example/app?id=q#id=r", "q"},       {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::Promo::store_id(c.link), c.id) << c.link;
  // The same name gives the same 20 characters in later calls, and a name made of path parts comes
  // out without a slash, so it stays one file in the cache folder.
  const std::string a = plat::Promo::cache_name("paint"), b = plat::Promo::cache_name("../../x");
  EXPECT_NE(a, b);
  EXPECT_EQ(a.size(), 20u);
  EXPECT_EQ(b.find('/'), std::string::npos);
  EXPECT_EQ(a, plat::Promo::cache_name("paint"));
}

TEST(PromoService, AFolderCatalogueGivesTheFirstValidPromoAndAnswersEveryStart) {
  Service s;
  const fs::path src = fs::path(s.game.data_dir()) / "src";
  promo_test::write_two_promos(src);
  s.source(src.string());
  plat::Promo& p = s.p();
  p.ipromo_start(0);
  p.spromo_start(0);
  // The two starts share one catalogue, yet each gets an answer under its own id.
  ASSERT_TRUE(s.answered(2));
  EXPECT_EQ(s.counter->ipromo, 1);
  EXPECT_EQ(s.counter->spromo, 1);
  EXPECT_TRUE(p.ipromo_valid());
  EXPECT_EQ(p.ipromo_current(), "paint");
  EXPECT_EQ(p.ipromo_display_s(), 6);
  EXPECT_EQ(p.ipromo_pause_s(), 12);
  EXPECT_EQ(p.ipromo_link(), "https://store.example/app?id=com.example.paint");
  EXPECT_EQ(p.ipromo_icon_path(), (src / "icons/paint.png").string());
  EXPECT_FALSE(p.ipromo_as_ad());
  EXPECT_EQ(p.spromo_valid_count(), 2);
  EXPECT_EQ(p.spromo_next(), "paint");
  // spromo_next moves on by one entry, and spromo_link then speaks of the entry it gave last.
  EXPECT_EQ(p.spromo_next(), "zoo");
  EXPECT_EQ(p.spromo_link(), "https://store.example/app?id=com.example.zoo");
  EXPECT_EQ(p.spromo_next(), "paint");  // round again

  // Installed: the next one, with the default times for numbers below 1 or not numbers.
  s.e.global<plat::Settings>().set("apps", "installed", "com.example.paint");
  EXPECT_EQ(p.ipromo_current(), "zoo");
  // display_s is 0.5 and becomes 5; pause_s is the text "long" and becomes 10.
  EXPECT_EQ(p.ipromo_display_s(), 5);
  EXPECT_EQ(p.ipromo_pause_s(), 10);
  EXPECT_TRUE(p.ipromo_as_ad());
  EXPECT_EQ(p.spromo_valid_count(), 1);
  // Its icon gone as well: nothing valid.
  fs::remove(src / "icons/zoo.png");
  EXPECT_FALSE(p.ipromo_valid());
  EXPECT_EQ(p.ipromo_current(), plat::Promo::kNone);
  EXPECT_EQ(p.spromo_next(), plat::Promo::kNone);

  // A later start is answered from what is in, at once.
  p.ipromo_start(0);
  // One frame is enough, since nothing is loaded again.
  s.game.step();
  EXPECT_EQ(s.counter->ipromo, 2);
}

TEST(PromoService, BadEntriesAreSkippedAndBadCataloguesOfferNothing) {
  Service s;
  const fs::path src = fs::path(s.game.data_dir()) / "src";
  promo_test::write(src / "icons/ok.png", promo_test::small_png());
  // Just "g" is complete. The others have no link, a link or icon of the wrong type, or an icon
  // path with "..", a leading slash or a backslash; the 7 is no entry at all. The path in "d"
  // leads to a file that exists, so it is refused for its form.
  promo_test::write(src / "catalogue.json", R"({"icon": [
      {"name": "a", "icon": "icons/ok.png"},
      {"name": "b", "link": 5, "icon": "icons/ok.png"},
      {"name": "c", "link": "https://x.example/?id=c", "icon": ["icons/ok.png"]},
      {"name": "d", "link": "https://x.example/?id=d", "icon": "../src/icons/ok.png"},
      {"name": "e", "link": "https://x.example/?id=e", "icon": "/etc/passwd"},
      {"name": "f", "link": "https://x.example/?id=f", "icon": "icons\\ok.png"},
      7,
      {"name": "g", "link": "https://x.example/?id=g", "icon": "icons/ok.png"}]})");
  s.source(src.string());
  s.p().ipromo_start(0);
  ASSERT_TRUE(s.answered(1));
  ASSERT_EQ(s.p().icon_entries().size(), 1u);
  EXPECT_EQ(s.p().ipromo_current(), "g");

  // A list at the top, an object where a list belongs, a text cut short, and an empty object
  // behind 300 KiB of spaces, which is valid JSON but very large.
  const std::string bad[] = {"[1, 2]", R"({"icon": {"name": "a"}})", "{\"icon\": [", std::string(300 * 1024, ' ') + "{}"};
  for (const std::string& body : bad) {
    // A new game per text, because a service that has read its catalogue does not read another.
    Service t;
    const fs::path f = fs::path(t.game.data_dir()) / "src";
    promo_test::write(f / "catalogue.json", body);
    t.source(f.string());
    t.p().ipromo_start(0);
    // An answer is still due for a bad catalogue; otherwise the controllers would wait for it
    // without end.
    EXPECT_TRUE(t.answered(1)) << body.substr(0, 40);
    EXPECT_EQ(t.p().ipromo_current(), plat::Promo::kNone);
    EXPECT_FALSE(t.p().ipromo_valid());
    bool logged = false;
    for (const auto& l : t.game.debug_lines()) logged = logged || l.find("nothing to offer") != std::string::npos;
    EXPECT_TRUE(logged) << body.substr(0, 40);
  }
}

TEST(PromoService, NoSourceAnswersReadyWithNothing) {
  Service s;
  s.p().ipromo_start(0);
  // Three frames at most: without a source there is no loading to wait for.
  ASSERT_TRUE(s.answered(1, 3));
  EXPECT_EQ(s.p().ipromo_current(), plat::Promo::kNone);
  EXPECT_EQ(s.p().spromo_valid_count(), 0);
}

TEST(PromoService, OverHttpTheIconsArriveInTheCacheOnceAndNothingLeavesIt) {
  Service s;
  const fs::path root = fs::path(s.game.data_dir()) / "server";
  // The entries cover the ways an icon can fail: a path that climbs out, a picture that is too
  // large, a file that is no picture, and one that is not there. "paint" and "zoo" share one icon
  // address but are cached under their own names.
  promo_test::write(root / "catalogue.json", R"({"icon": [
      {"name": "paint", "link": "https://x.example/?id=paint", "icon": "icons/paint.png"},
      {"name": "escape", "link": "https://x.example/?id=escape", "icon": "../../x.png"},
      {"name": "big", "link": "https://x.example/?id=big", "icon": "icons/big.png"},
      {"name": "text", "link": "https://x.example/?id=text", "icon": "icons/text.png"},
      {"name": "gone", "link": "https://x.example/?id=gone", "icon": "icons/missing.png"}],
    "static": [{"name": "zoo", "link": "https://x.example/?id=zoo", "icon": "icons/paint.png"}]})");
  promo_test::write(root / "icons/paint.png", promo_test::small_png());
  promo_test::write(root / "icons/big.png", promo_test::large_png());
  promo_test::write(root / "icons/text.png", "not a picture");
  // Lies where "../../x.png" would end up if the dots were dropped, so a request for it would find
  // something.
  promo_test::write(root / "x.png", promo_test::small_png());
  test::LocalHttpServer server(test::ServeFolder{root.string()});
  s.source(server.address("/"));
  s.p().ipromo_start(0);
  ASSERT_TRUE(s.answered_in_time(1));
  const fs::path cache = fs::path(s.game.data_dir()) / "promo_cache";
  std::vector<std::string> files;
  for (const auto& f : fs::directory_iterator(cache)) files.push_back(f.path().filename().string());
  // A folder is listed in no fixed order, so both lists are sorted before they are compared.
  std::sort(files.begin(), files.end());
  std::vector<std::string> want = {plat::Promo::cache_name("paint"), plat::Promo::cache_name("zoo")};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(files, want);
  EXPECT_EQ(s.p().ipromo_current(), "paint");
  EXPECT_EQ(s.p().ipromo_icon_path(), (cache / plat::Promo::cache_name("paint")).string());
  // Four of five: an entry whose download fails stays in the list without a valid icon, while a
  // bad path removes the entry itself.
  EXPECT_EQ(s.p().icon_entries().size(), 4u) << "the escaping name is skipped";
  for (const std::string& path : server.paths()) EXPECT_EQ(path.find(".."), std::string::npos) << path;
  // Nothing was written beside the data folder's own files.
  EXPECT_FALSE(fs::exists(fs::path(s.game.data_dir()).parent_path() / "x.png"));
  EXPECT_FALSE(fs::exists(fs::path(s.game.data_dir()) / "x.png"));

  // Icons that fail leave no file and the entry invalid.
  s.e.global<plat::Settings>().set("apps", "installed", "paint");
  EXPECT_EQ(s.p().ipromo_current(), plat::Promo::kNone);

  const size_t requests = server.paths().size();
  s.p().ipromo_start(0);
  s.p().spromo_start(0);
  // Three in total: the first answer and one for each of the two new starts. The short limit shows
  // that they do not wait for the server.
  ASSERT_TRUE(s.answered(3, 3));
  EXPECT_EQ(server.paths().size(), requests) << "fetched once per run";
}

TEST(PromoService, AnHttpErrorChangesNothingOnDiskAndStillAnswers) {
  Service s;
  test::LocalHttpServer server(500, "no", 3);
  s.source(server.address("/"));
  s.p().ipromo_start(0);
  ASSERT_TRUE(s.answered_in_time(1));
  EXPECT_EQ(s.p().ipromo_current(), plat::Promo::kNone);
  // Not even the folder is made when the catalogue itself cannot be had.
  EXPECT_FALSE(fs::exists(fs::path(s.game.data_dir()) / "promo_cache"));
}

TEST(PromoService, TheDeterministicFormAnswersWhenTold) {
  Service s;
  plat::Promo& p = s.p();
  p.set_deterministic(true);
  p.ipromo_start(0);
  // Half a second without an answer shows that a start alone does not bring one in this form.
  s.game.step(30);
  EXPECT_EQ(s.counter->ipromo, 0);
  p.answer("IPromo");
  // The answer reaches the counter in the next frame, not inside the call.
  s.game.step();
  EXPECT_EQ(s.counter->ipromo, 1);
  EXPECT_EQ(p.ipromo_current(), plat::Promo::kNone);
  plat::PromoEntry e;
  e.name = "paint";
  e.link = "https://x.example/";
  e.display_s = 3;
  p.set_icon_promo(e, false);
  EXPECT_EQ(p.ipromo_current(), "paint");
  // Here validity is the flag that was passed in. An invalid entry is still the current one,
  // unlike with a catalogue, where it would be skipped.
  EXPECT_FALSE(p.ipromo_valid());
  EXPECT_EQ(p.ipromo_display_s(), 3);
  // The same entry twice, so the flag alone makes the difference in the count.
  p.set_static_entries({{e, false}, {e, true}});
  EXPECT_EQ(p.spromo_valid_count(), 1);
}

}  // namespace
