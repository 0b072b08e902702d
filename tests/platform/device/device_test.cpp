/*
 * Covers what the game asks of the device: network state, installed apps, language, quitting, the
 * answer to the asset copy, language packs and opening web addresses. Settings reach the code as
 * ini text given to a test game when it is built, and results are read back through return values,
 * async events or debug lines. Each test builds its own game, so a setting does not carry over
 * from one case to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/device/asset_copy.h"
#include "platform/device/asset_packs.h"
#include "platform/device/device.h"
#include "tests/support/test_game.h"

namespace {

test::TestGameOptions with_ini(const std::string& ini) {
  test::TestGameOptions o = test::bare_options();
  o.platform_ini = ini;
  return o;
}

TEST(Device, NetworkAndInstalledAppsComeFromTheSettings) {
  {
    // The block ends this game before the one with other settings starts.
    test::TestGame game(test::bare_options());
    EXPECT_TRUE(plat::network_connected());
    EXPECT_FALSE(plat::app_installed("com.example.paint"));
    EXPECT_EQ(plat::device_language(), "en");
  }
  // The uneven spaces around the commas are deliberate: names are trimmed before they are
  // compared.
  test::TestGame game(with_ini("[network]\nconnected = 0\n[apps]\ninstalled = com.a.one, com.b.two ,com.c\n"));
  EXPECT_FALSE(plat::network_connected());
  EXPECT_TRUE(plat::app_installed("com.a.one"));
  EXPECT_TRUE(plat::app_installed("com.b.two"));
  EXPECT_TRUE(plat::app_installed("com.c"));
  // Names match as a whole, so the beginning of com.a.one is not enough.
  EXPECT_FALSE(plat::app_installed("com.a"));
  EXPECT_FALSE(plat::app_installed(""));
}

TEST(Device, QuitEndsTheRun) {
  test::TestGame game(test::bare_options());
  plat::device_quit();
  EXPECT_TRUE(game.engine().quit_requested());
}

// Frame in which the copy answer reaches the instances; -1 when it never came.
int copy_answer_frame(const std::string& ini, int frames) {
  test::TestGame game(with_ini(ini));
  int at = -1, count = 0;
  struct Probe : plat::Instance {
    int* at;
    int* count;
    void on_async(const plat::AsyncEvent& ev) override {
      if (ev.has_map && plat::map_text(ev.map, "id") == "assets_copy") {
        // Keeps the first frame only, while the count goes on and would reveal a second answer.
        if (*at < 0) *at = static_cast<int>(plat::eng().frame_number());
        ++*count;
      }
    }
  };
  game.engine().define_room("r");
  game.start("r");
  auto* p = game.engine().create<Probe>(0, 0, 0);
  p->at = &at;
  p->count = &count;
  plat::start_asset_copy(game.engine());
  // The second request in the same launch must not bring another answer.
  plat::start_asset_copy(game.engine());
  game.step(frames);
  // Zero is allowed here because a negative delay means that no answer comes.
  EXPECT_LE(count, 1) << ini;
  return at;
}

TEST(AssetCopy, AnsweredOncePerLaunchAfterTheDelay) {
  EXPECT_EQ(copy_answer_frame("", 200), 0);
  // Two seconds are 120 frames at 60 frames a second. A delay that is not a number, as in the last
  // row, counts as none.
  EXPECT_EQ(copy_answer_frame("[assets]\ncopy_delay_s = 2\n", 200), 120);
  EXPECT_EQ(copy_answer_frame("[assets]\ncopy_delay_s = -1\n", 200), -1);
  EXPECT_EQ(copy_answer_frame("[assets]\ncopy_delay_s = soon\n", 200), 0);
}

TEST(AssetPacks, CheckAnswersReadyOnlyForAPresentPack) {
  test::TestGame game(test::bare_options());
  std::filesystem::create_directories(game.data_dir() + "/packs/de");
  std::filesystem::create_directories(game.data_dir() + "/packs/fr");
  game.write_file("packs/es", "a file, not a pack");
  // Creates a real folder beside packs, so "../secret" is refused for its path and not because
  // nothing is there.
  game.write_file("secret/x", "");
  plat::AssetPacks packs;
  EXPECT_EQ(packs.check("de"), R"({"r":"ready"})");
  for (const char* name : {"it", "es", "", "..", "../secret", "de/..", "de/"}) {
    EXPECT_NE(packs.check(name), R"({"r":"ready"})") << name;
  }
  EXPECT_EQ(packs.local_config_id(), "");
  packs.scan();
  // The plain file "es" is left out, as only folders count as packs.
  EXPECT_EQ(packs.scanned(), (std::vector<std::string>{"de", "fr"}));
}

TEST(AssetPacks, LocalConfigurationIsThePackSource) {
  test::TestGame game(with_ini("[packs]\nsource = /srv/packs\n"));
  EXPECT_EQ(plat::AssetPacks().local_config_id(), "/srv/packs");
}


TEST(Device, OpenUrlOpensOnlyPlainWebAddresses) {
  test::TestGame game(test::bare_options());
  struct Case {
    // The scheme is matched without regard to case. An address needs a host after the scheme, and
    // a space or line break inside it is enough for a refusal.
    std::string address;
    bool opens;
  } cases[] = {
      {"https://a.example/x", true},      {"HTTP://a.example/", true},     {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},      {"ftp://a.example/x", false},    {"", false},
      {"https://a.example/\nx", false},   {"https://a.example/ x", false}, {"https://", false},
      {"market://details?id=x", false},
  };
  std::vector<std::string> want;
  for (const Case& c : cases) {
    EXPECT_EQ(plat::open_url(c.address), c.opens) << c.address;
    EXPECT_TRUE(game.has_debug_line((c.opens ? "open url: " : "open url refused: ") + c.address)) << c.address;
    if (c.opens) want.push_back(c.address);
  }
  // Opened addresses are kept in the order of the calls, and refused ones leave no entry.
  EXPECT_EQ(plat::opened_urls(), want);
}

}  // namespace
