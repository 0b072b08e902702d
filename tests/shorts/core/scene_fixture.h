#pragma once
// The scene rooms with the persistent pool and `Mediation` of the ad tests, the shorts
// registered, "ab_tests" allowed and (unless told) the shorts prepared as the launcher does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "shell/services_globals.h"
#include "shell/view/setup_view.h"
#include "shorts/core/choose_color_game.h"
#include "shorts/core/prepare_shorts.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_contr.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_shutters.h"
#include "shorts/register.h"
#include "tests/services/ads/ads_fixture.h"

namespace shorts_test {

struct SceneTest {
  explicit SceneTest(const std::string& ads_ini = "", bool end_bar = true,
                     std::vector<std::pair<std::string, std::string>> files = {}, bool prepare = true)
      : ads(ads_ini, "room_menu_old", std::move(files)) {
    register_shorts(ads.e());
    setup_view();
    shell_globals().current_mod = "en";
    shell_globals().allowed_metrica_folders = {"ads_counter", "ab_tests"};
    if (end_bar) services_globals().shorts_game_end = 1;
    if (prepare) prepare_shorts([] { choose_color_game(); });
  }

  plat::Engine& e() { return ads.e(); }
  void step(int n = 1) { ads.step(n); }
  std::string room() { return ads.room(); }
  void enter(int scene) {
    ads.go(short_room_name(scene));
    ASSERT_EQ(room(), short_room_name(scene));
  }
  shorts_shutters* shutters() { return e().first<shorts_shutters>(); }
  short_contr* contr() { return e().first<short_contr>(); }
  bool pool_on() { return ads.pool->enable; }

  // Steps until the shutters have opened (the controller's timer 9 armed).
  void open() {
    ASSERT_TRUE(ads.game->step_until([&] { return short_get_anim(*shutters()) == "idle_open"; }, 200));
  }
  // The end bar's next or restart: the closing animation, then steps until the shutters
  // have gone with their room; false when they are still there after `max` frames.
  bool close_and_wait(int max = 200) {
    const plat::InstId s = shutters()->id();
    short_set_anim(*shutters(), "action_close");
    return ads.game->step_until([&] { return !e().exists(s); }, max);
  }

  // "ab_tests" reports so far, as their JSON texts.
  std::vector<std::string> ab_reports() {
    std::vector<std::string> out;
    for (const std::string& line : ads.game->analytics_lines()) {
      nlohmann::json j = nlohmann::json::parse(line);
      if (j.at("event") == "ab_tests" && !j.at("json").is_null()) out.push_back(j.at("json").get<std::string>());
    }
    return out;
  }
  // The same without the controllers' "enter" reports.
  std::vector<std::string> ab_reports_but_enter() {
    std::vector<std::string> out;
    for (std::string& r : ab_reports()) {
      if (r.find(R"(":"enter"})") == std::string::npos) out.push_back(std::move(r));
    }
    return out;
  }

  test::AdsTest ads;
};

// Replaces the room's controller (and what it made) by one of type T at the same place.
template <class T>
T* replace_contr(SceneTest& t) {
  plat::Engine& e = t.e();
  const double x = t.contr()->x, y = t.contr()->y;
  for (const plat::ObjectType* ty : {&short_contr::static_type(), &shorts_shutters::static_type(),
                                     &short_hand_help::static_type(), &shorts_bear::static_type()}) {
    e.with_type(*ty, [&](plat::Instance& i) { e.destroy(&i); });
  }
  T* c = e.create<T>(x, y, 0);
  t.step();
  return c;
}

}  // namespace shorts_test
