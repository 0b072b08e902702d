/*
 * Carries the colour index from storage into a running task. The room's creation code puts the
 * stored number into `g1` and calls `g1_restart`, which wraps it and creates object 1; each object
 * then takes its image row from `g1_row`. Saving is a separate call that `g1_restart` does not
 * make.
 */
#include "colour_games/g1/g1_game.h"

#include <cmath>

#include "colour_games/g1/col_example.h"
#include "colour_games/g1/g1_brush.h"
#include "colour_games/g1/g1_contour_parrent.h"
#include "colour_games/g1/g1_item.h"
#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "services/analytics/analytics.h"
#include "shell/colours/cols.h"
#include "shell/globals.h"
#include "shell/services_globals.h"

namespace {
constexpr const char* kFile = "save_progress";
constexpr const char* kSection = "progress";
constexpr const char* kKey = "game1";
}  // namespace

// The negated comparison also catches NaN, which a plain `index >= 12` test would let through.
double wrap_g1(double index) {
  // On the number itself: a huge stored value must not reach an int first.
  if (!(index < g1::kColours)) return 0;
  if (index < 0) return g1::kColours - 1;
  return index;
}

int g1_row() { return game_color(static_cast<int>(wrap_g1(g1_globals().g1))); }

double load_g1() {
  plat::IniFile ini(plat::data_path(kFile));
  const double v = ini.read_number(kSection, kKey, 0);
  // A fraction matches no colour, and the swatch and the brush would disagree.
  if (!std::isfinite(v) || v != std::floor(v)) return 0;
  return v;
}

void save_data_g1() {
  plat::IniFile ini(plat::data_path(kFile));
  ini.write_number(kSection, kKey, g1_globals().g1);
  ini.close();
}

void g1_restart() {
  plat::Engine& e = plat::eng();
  G1Globals& g = g1_globals();
  // Wrapped before the report because the analytics hook reads `g1` itself: a stored 12 is
  // reported as 0.
  g.g1 = wrap_g1(g.g1);
  e.user_event_all<analytics>(0);
  col_example* swatch = e.first<col_example>();
  if (!swatch) return;
  swatch->image_index = g1_row();
  // The old task is cleared before object 1 is created, or the new object and outline would be
  // destroyed with it.
  e.destroy_all<g1_item>();
  e.destroy_all<g1_contour_parrent>();
  e.destroy_all<g1_brush>();
  const double y = services_globals().ad != 0 ? g1::kRowYAds : g1::kRowY;
  e.create<g1_item1>(g1::kFirstX, y, g1::kObjectDepth);
  e.create<g1_contour1>(g1::kFirstX, y, g1::kOutlineDepth);
  shell_globals().sn5 = -1;
}
