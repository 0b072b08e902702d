#pragma once
// Opens a scene by its button in the shorts debug room with a chosen target, and plays a
// scene opened from the launcher through its introduction to its first hint.
#include <gtest/gtest.h>

#include "shorts/core/short_btn_back.h"
#include "shorts/debug/debug_shorts.h"
#include "tests/shorts/tap_scenes/tap_fixture.h"

namespace shorts_test {

// The debug room's button of `scene` pressed with `target` chosen; true once the scene's
// room is entered.
inline bool open_from_debug(TapRoom& k, int scene, int target, const std::string& name) {
  auto& g = static_cast<plat::RecordingGraphics&>(k.t.e().gfx());
  g.add_image(btn_debug::kImage, 110, 80, 1, 55, 40);
  g.add_image(debug_shorts_col::kImage, 72, 72, 1, 36, 36);
  g.add_image(debug_btn_col::kImage, 76, 76, 1, 38, 38);
  g.add_image(short_btn_back::kImage, 100, 100, 1, 50, 50);
  shorts_globals().shorts_debug = true;
  shorts_globals().short_color = target;
  shorts_globals().short_color_name = name;
  k.t.ads.go(kDebugRoom);
  k.t.step();
  btn_debug* b = nullptr;
  k.t.e().with<btn_debug>([&](btn_debug& i) {
    if (i.rm_num == scene) b = &i;
  });
  if (!b) return false;
  k.tap(b->x, b->y);
  if (!k.t.ads.game->step_until([&] { return k.t.room() == short_room_name(scene); }, 60)) return false;
  k.t.step();
  return k.t.contr() && k.t.contr()->scene() == scene;
}

// Past the shutters and the introduction, then until the hand shows its first hint
// (`state` 1 a tap cue, 2 a drag cue).
inline void to_first_hint(TapRoom& k, int state) {
  k.t.open();
  k.intro();
  auto* hand = k.t.e().first<short_hand_help>();
  ASSERT_TRUE(hand);
  ASSERT_TRUE(k.t.ads.game->step_until([&] { return hand->state == state && hand->shown(); }, 20 * 60))
      << "the first hint";
}

}  // namespace shorts_test
