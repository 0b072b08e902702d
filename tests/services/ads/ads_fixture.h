#pragma once
// Shared set-up of the ad tests: every room declared, the ad rooms filled, the
// "ads_counter" reports allowed, `Mediation` made in a first room, the stand-in
// provider driven by platform settings, and the analytics log read back.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/ads/ad_sdk.h"
#include "services/ads/Mediation.h"
#include "services/ads/ads_register.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/touch/mtObj.h"
#include "shell/touch/mtPool.h"
#include "shell/boot/room_goto_f.h"
#include "tests/support/test_game.h"

namespace test {

constexpr int kSec = plat::kFps;

// A requester of the interstitial callback: counts its custom events.
class ad_probe : public plat::Instance {
  OBJECT(ad_probe, plat::Instance)

 public:
  void on_create() override { persistent = true; }
  void on_user_event(int n) override { events.push_back(n); }
  std::vector<int> events;
};

class AdsTest {
 public:
  // `ini` is appended to the [ads] section; answers come one frame after a request
  // unless it sets load_delay_s.
  explicit AdsTest(const std::string& ini = "", const std::string& first_room = "room_menu_old",
                   std::vector<std::pair<std::string, std::string>> files = {}) {
    TestGameOptions o = bare_options();
    o.platform_ini = "[ads]\nload_delay_s = 0\n" + ini;
    o.files = std::move(files);
    game = std::make_unique<TestGame>(o);
    declare_rooms(game->engine());
    register_ads(game->engine());
    game->start(first_room);
    shell_globals().allowed_metrica_folders = {"ads_counter"};
    pool = game->engine().create<mtPool>(0, 0, 100);
    med = game->engine().create<Mediation>(0, 0, 100);
  }

  plat::Engine& e() { return game->engine(); }
  plat::AdSdk& sdk() { return e().global<plat::AdSdk>(); }
  void step(int n = 1) { game->step(n); }
  std::string room() { return e().room_name(); }

  // Through room_goto_f, and the frame in which the change takes effect.
  void go(const std::string& room) {
    room_goto_f(room);
    step();
  }

  // Waits until an interstitial is due and loaded (60 s after creation by default).
  void until_inter_ready() {
    ASSERT_TRUE(game->step_until([&] { return med->time_inter && med->int_load; }, 70 * kSec));
  }

  // The "ads_counter" reports so far whose JSON text holds `part`.
  std::vector<std::string> reports(const std::string& part = "") {
    std::vector<std::string> out;
    for (const std::string& line : game->analytics_lines()) {
      nlohmann::json j = nlohmann::json::parse(line);
      if (j.at("event") != "ads_counter" || j.at("json").is_null()) continue;
      const std::string json = j.at("json").get<std::string>();
      if (json.find(part) != std::string::npos) out.push_back(json);
    }
    return out;
  }
  int count(const std::string& json) {
    int n = 0;
    for (const std::string& r : reports()) n += r == json;
    return n;
  }

  std::unique_ptr<TestGame> game;
  mtPool* pool = nullptr;
  Mediation* med = nullptr;
};

// A touch-aware square over the whole room that counts its presses.
class ad_touch_target : public mtObj {
  OBJECT(ad_touch_target, mtObj)

 public:
  void on_create() override {
    mtObj::on_create();
    sprite_index = plat::eng().gfx().gear();
    image_xscale = image_yscale = 100;
  }
  void on_touch_press() override { ++presses; }
  int presses = 0;
};

// The SDK's answer about an interstitial ("show" or "close").
inline plat::AsyncEvent inter_answer(const std::string& action) {
  plat::AsyncEvent ev;
  ev.kind = plat::AdSdk::kAsyncKind;
  ev.has_map = true;
  ev.map = {{"id", std::string(plat::AdSdk::kId)}, {"type", std::string("inter")}, {"action", action}};
  return ev;
}

}  // namespace test
