/*
 * Sets up the shared state that a visit to the shorts starts from, and converts between scene
 * numbers and room names. The pick callback runs after the scale, palette and store are ready, so
 * it can rely on all three.
 */
#include "shorts/core/prepare_shorts.h"

#include <algorithm>

#include "shell/view/setup_view.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/core/shorts_store.h"

namespace {
constexpr double kStage = 640;
}

double shorts_stage_scale(double view_width, double view_height) {
  // A view without a size gives 1, as a scale of 0 would collapse the stage.
  if (view_width <= 0 || view_height <= 0) return 1;
  // A portrait view 480 wide gives 0.75; one 1000 wide would give 1.5625 and is held at 1.25.
  if (view_height >= view_width) return std::clamp(view_width / kStage, 0.0, 1.25);
  return std::clamp(view_height / kStage, 0.0, 1.15);
}

void prepare_shorts(const std::function<void()>& pick) {
  ShortsGlobals& g = shorts_globals();
  const ViewGlobals& v = view_globals();
  g.g_scale = shorts_stage_scale(v.view_width, v.view_height);
  // `short_color` starts at kNoColour in every run, so it needs no setting here.
  shorts_build_palette();
  shorts_store_load();
  g.is_game_restart = false;
  if (pick) pick();
  g.first_game_counter = 0;
}

std::string short_room_name(int scene) { return "rm_short_" + std::to_string(scene) + "_land"; }

int short_room_scene(const std::string& room) {
  // Whole names are compared, so "rm_short_05_land" gives -1 although scene 5 exists.
  for (int s = 0; s < 20; ++s) {
    if (room == short_room_name(s)) return s;
  }
  return -1;
}
