/*
 * Chooses the light blue by language and fills the run's palette once from the constant table.
 */
#include "shorts/core/shorts_palette.h"

#include "shell/globals.h"
#include "shell/utilities/utilities.h"
#include "shorts/core/shorts_globals.h"

int shorts_light_blue(std::string_view lang) {
  return equals_to_oneof(lang, std::string_view("en"), std::string_view("fr")) ? kShortsLightBlueEnFr
                                                                               : kShortsLightBlueOther;
}

bool is_shorts_light_blue(int colour) { return colour == kShortsLightBlueEnFr || colour == kShortsLightBlueOther; }

void shorts_build_palette() {
  auto& g = shorts_globals();
  if (g.shorts_all_colors) return;
  std::vector<int> palette(kShortsPalette.begin(), kShortsPalette.end());
  // The one entry that depends on language: "fr" gives 16710511, "de" 16701551. The other eleven
  // are copied unchanged.
  palette[kShortsLightBlueIndex] = shorts_light_blue(shell_globals().current_mod);
  g.shorts_all_colors = std::move(palette);
}
