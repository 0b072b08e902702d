/*
 * Turns a level into the names the game draws and plays, and keeps the level on disk. One table,
 * `kSets`, serves the set lookups: a row gives an outline set's name, and that name is later
 * searched back to its row to find the coloured set, brush skin or voice clip. Cards can therefore
 * carry just a name and a frame. The sample and its question go through the shared colour table
 * instead, under the same language rule for level 11.
 */
#include "colour_games/g2/g2_game.h"

#include <array>
#include <cmath>
#include <string_view>

#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "shell/colours/cols.h"

namespace {

constexpr const char* kFile = "save_progress";
constexpr const char* kSection = "progress";
constexpr const char* kKey = "game2";
// The two threes are unrelated: one is a table row, the other a picture frame within that row's
// sets.
constexpr int kBlueRow = 3;
constexpr int kJeans = 3;
constexpr std::string_view kPrefix = "spr_g2_";
constexpr std::string_view kOutline = "_c";

// Set name and skin are kept apart because they differ in places: "gray" has the skin "grey", and
// "lightblue" has "cyan".
struct SetRow {
  std::string_view colour;  // the sets' names: "spr_g2_" + colour (+ "_c")
  std::string_view skin;
  std::array<std::string_view, 3> voices;  // by variant
};

// Row order must match the colour table, and the voices must follow the frame order of each set,
// which varies: frame 0 is the octopus for purple but the giraffe for orange.
constexpr std::array<SetRow, ColourTable::kRows> kSets{{
    {"purple", "purple", {"en_gd_purple_octopus", "en_gd_purple_eggplant", "en_gd_purple_grape"}},
    {"orange", "orange", {"en_gd_orange_giraffe", "en_gd_orange_carrot", "en_gd_orange_orange"}},
    {"black", "black", {"en_gd_black_crow", "en_gd_black_smoke", "en_gd_black_coal"}},
    {"blue", "blue", {"en_gd_blue_berry", "en_gd_blue_wave", "en_gd_blue_peacock"}},
    {"brown", "brown", {"en_gd_brown_bear", "en_gd_brown_log", "en_gd_brown_chokolate"}},
    {"gray", "grey", {"en_gd_grey_elephant", "en_gd_grey_cloud", "en_gd_grey_mouse"}},
    {"green", "green", {"en_gd_green_frog", "en_gd_green_pine", "en_gd_green_cucumber"}},
    {"pink", "pink", {"en_gd_pink_flamingo", "en_gd_pink_icecream", "en_gd_pink_ribbon"}},
    {"red", "red", {"en_gd_red_strawberry", "en_gd_red_heart", "en_gd_red_tomatoe"}},
    {"white", "white", {"en_gd_white_iceberg", "en_gd_white_snowflake", "en_gd_white_rabbit"}},
    {"yellow", "yellow", {"en_gd_yellow_sun", "en_gd_yellow_lemon", "en_gd_yellow_chicken"}},
    {"lightblue", "cyan", {"en_gd_lightblue_beads", "en_gd_lightblue_teapot", "en_gd_lightblue_lizard"}},
    {"turquoise", "turquoise", {"en_gd_turquoise_lizard", "en_gd_turquoise_teapot", "en_gd_turquoise_beads"}},
}};

// Row 0 gives "spr_g2_purple_c". The row is not checked here; the caller must have done so.
std::string outline_name(int row) { return std::string(kPrefix) + std::string(kSets[row].colour) + std::string(kOutline); }

// The table row of an outline set (outline true) or a coloured set; -1 for neither.
int row_of(const std::string& set, bool outline) {
  // Whole names are compared, so an outline name is not found when a coloured set is sought, nor
  // the other way round.
  for (int r = 0; r < ColourTable::kRows; ++r) {
    std::string name = std::string(kPrefix) + std::string(kSets[r].colour);
    if (outline) name += kOutline;
    if (set == name) return r;
  }
  return -1;
}

// The whole-number test matters because the level is cast to int as an index: 3.5 is refused here
// instead of quietly becoming 3, and 12 fails the upper bound.
bool level_ok(double v) { return std::isfinite(v) && v >= 0 && v < g2::kLevels && v == std::floor(v); }

}  // namespace

std::string choose_right_color_g2(int row) {
  if (row < 0 || row >= ColourTable::kRows) return "";
  // Only row 11 depends on the language: in "en" it becomes 12 and gives "spr_g2_turquoise_c". Row
  // 12 passed in directly stays turquoise.
  if (row == 11) row = turquoise_rule();
  return outline_name(row);
}

std::string spr_ind_g2(const std::string& outline_set) {
  const int r = row_of(outline_set, true);
  return r < 0 ? "" : std::string(kPrefix) + std::string(kSets[r].colour);
}

// For example, "spr_g2_lightblue_c" gives "cyan", the skin's name and not the set's.
std::string color_for_brush_g2(const std::string& outline_set) {
  const int r = row_of(outline_set, true);
  return r < 0 ? "white" : std::string(kSets[r].skin);
}

int choose_img_ind_g2(const std::string& outline_set) {
  plat::Random& rng = plat::eng().rng();
  // The list skips frame 1, the wave. Other sets keep the plain draw, so frame 3 is not picked for
  // a set that has three pictures.
  if (row_of(outline_set, true) == kBlueRow && current_language() == "it") {
    static const std::vector<int> kItalian{0, 2, kJeans};
    return rng.choose(kItalian);
  }
  return static_cast<int>(rng.irandom(2));
}

std::string get_sound_of_sprite_g2(const std::string& coloured_set, int variant) {
  const int r = row_of(coloured_set, false);
  if (r < 0) return "";
  // The jeans come before the range check, which would refuse variant 3; for other colours that
  // variant gives "".
  if (r == kBlueRow && variant == kJeans) return "it_gd_blue_jeans";
  if (variant < 0 || variant > 2) return "";
  return std::string(kSets[r].voices[static_cast<size_t>(variant)]);
}

void check_after_change_lng() {
  G2Globals& g = g2_globals();
  // Handles the upper end only; negative and fractional levels are turned away when the level is
  // loaded.
  if (g.g2_current_level > g2::kLevels - 1) g.g2_current_level = 0;
}

void save_data_g2() {
  plat::IniFile ini(plat::data_path(kFile));
  ini.write_number(kSection, kKey, g2_globals().g2_current_level);
  ini.close();
}

double load_g2_level() {
  const std::string path = plat::data_path(kFile);
  if (!plat::file_exists(path)) return 0;
  plat::IniFile ini(path);
  const double v = ini.read_number(kSection, kKey, 0);
  // A negative or fractional level would index the colours, the sample's frames and
  // the sets outside their rows.
  return level_ok(v) ? v : 0;
}

// Uses the same rule as `choose_right_color_g2`, so the sample and the right card agree on the
// colour for level 11.
int sample_frame_g2(int level) { return level == 11 ? turquoise_rule() : level; }

std::string question_clip_g2(int level) {
  // The row comes from the sample's frame, not the raw level, so the spoken question names the
  // colour shown.
  const auto row = cols.row(sample_frame_g2(level));
  if (!row) return "";
  std::string name(row->name);
  // The clip names spell this colour differently from the table.
  if (name == "gray") name = "grey";
  return "en_gr_" + name + "_picture";
}
