#pragma once
// A scene room of the tap scenes entered with a chosen target, the shared mask known to
// the recording graphics, and the helpers the doorman and tap tests share.
#include <gtest/gtest.h>

#include <string>

#include "shell/sound/fsnd.h"
#include "shell/sound/snd.h"
#include "shorts/core/choose_color_game.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/core/shorts_store.h"
#include "shorts/scenes/tap_three/tap_three.h"
#include "tests/shorts/core/scene_fixture.h"

namespace shorts_test {

struct TapRoom {
  SceneTest t;

  // Enters the scene with the target of palette index `target`.
  void enter(int scene, int target = 1) {
    auto& g = static_cast<plat::RecordingGraphics&>(t.e().gfx());
    g.add_image(short_tap_piece::kMask, 640, 640, 1, 320, 320);
    ShortsGlobals& sg = shorts_globals();
    sg.short_color = kShortsPalette[static_cast<std::size_t>(target)];
    sg.short_color_name = std::string(kShortsNameColors[static_cast<std::size_t>(target)]);
    t.enter(scene);
  }
  // The launcher's pick from a store whose queue ends with the scene and whose entries
  // are all introduced; then the room of the pick.
  void enter_from_launcher(int scene) {
    auto& g = static_cast<plat::RecordingGraphics&>(t.e().gfx());
    g.add_image(short_tap_piece::kMask, 640, 640, 1, 320, 320);
    for (plat::Json& e : shorts_colors()) e[color_entry::col_not_show] = 0;
    shorts_globals().shorts_debug.reset();
    games_list_shuff() = plat::Json::array({2, 5, scene});
    ASSERT_EQ(choose_color_game(), scene);
    t.enter(scene);
  }
  // Past the introduction: the controller has armed its first idle hint.
  void intro() {
    short_contr* c = t.contr();
    ASSERT_TRUE(t.ads.game->step_until([&] { return c->alarm[10] > 0 || c->first_press; }, 400));
  }
  // A press and release at a room point.
  void tap(double x, double y) {
    t.ads.game->press_room(0, x, y);
    t.step();
    t.ads.game->release_room(0, x, y);
    t.step();
  }
  // The voice line of that name now playing or queued, if any.
  bool line_named_from(const std::string& head, std::string* name = nullptr) {
    bool found = false;
    t.e().with<fsnd>([&](fsnd& s) {
      if (s.name.rfind(head, 0) == 0) {
        found = true;
        if (name) *name = s.name;
      }
    });
    return found;
  }
  double progress_of_target() {
    const auto entry = static_cast<std::size_t>(shorts_entry_index(shorts_globals().short_color));
    return shorts_colors()[entry][color_entry::col_learn_prog].get<double>();
  }
  void set_progress_of_target(double p) {
    const auto entry = static_cast<std::size_t>(shorts_entry_index(shorts_globals().short_color));
    shorts_colors()[entry][color_entry::col_learn_prog] = p;
  }
  // The game progress report of the scene `name`, "" before it.
  std::string game_progress(const std::string& name) {
    const std::string head = R"({"shorts":{"game_progress":{")" + name + R"(":")";
    for (const std::string& r : t.ab_reports()) {
      if (r.rfind(head, 0) == 0) return r.substr(head.size(), r.size() - head.size() - 4);
    }
    return "";
  }
};

}  // namespace shorts_test
