/*
 * Finds a voice clip by two keys: the image set's name gives the column (which object), and the
 * row gives the colour. The jeans have a clip of their own outside the table. A pair that fits
 * neither is logged and answered with a real clip name, so callers get no empty string.
 */
#include "colour_games/g1/get_sound_of_sprite_g1.h"

#include <array>

#include "shell/debug.h"

namespace {

constexpr int kRows = 13;
constexpr const char* kFallback = "en_gd_purple_eggplant";

// Table rows, one column per object; the spellings are those of the recordings.
constexpr std::array<std::array<const char*, 3>, kRows> kNames{{
    {"en_gd_purple_grape", "en_gd_purple_octopus", "en_gd_purple_eggplant"},
    {"en_gd_orange_giraffe", "en_gd_orange_orange", "en_gd_orange_carrot"},
    {"en_gd_black_crow", "en_gd_black_smoke", "en_gd_black_coal"},
    {"en_gd_blue_peacock", "en_gd_blue_wave", "en_gd_blue_berry"},
    {"en_gd_brown_chokolate", "en_gd_brown_log", "en_gd_brown_bear"},
    {"en_gd_grey_elephant", "en_gd_grey_mouse", "en_gd_grey_cloud"},
    {"en_gd_green_pine", "en_gd_green_frog", "en_gd_green_cucumber"},
    {"en_gd_pink_icecream", "en_gd_pink_ribbon", "en_gd_pink_flamingo"},
    {"en_gd_red_strawberry", "en_gd_red_tomatoe", "en_gd_red_heart"},
    {"en_gd_white_iceberg", "en_gd_white_snowflake", "en_gd_white_rabbit"},
    {"en_gd_yellow_lemon", "en_gd_yellow_sun", "en_gd_yellow_chicken"},
    {"en_gd_lightblue_teapot", "en_gd_lightblue_lizard", "en_gd_lightblue_beads"},
    {"en_gd_turquoise_teapot", "en_gd_turquoise_lizard", "en_gd_turquoise_beads"},
}};

// The column of an image set; -1 when it is none of the object sets.
int column(std::string_view set) {
  // The second game's sets are numbered in another order, so the number in a name is not its
  // column: "spr_g4_obj1" is column 2.
  if (set == "spr_g1_item1" || set == "spr_g4_obj2") return 0;
  if (set == "spr_g1_item2" || set == "spr_g4_obj3") return 1;
  if (set == "spr_g1_item3" || set == "spr_g4_obj1") return 2;
  return -1;
}

}  // namespace

std::string get_sound_of_sprite_g1(std::string_view image_set, int row) {
  // Tested first because `column` does not know this set; the row is ignored for it.
  if (image_set == "spr_jeans") return "it_gd_blue_jeans";
  const int col = column(image_set);
  // Both indices are checked before the casts below, where -1 would turn into a huge unsigned
  // index.
  if (col < 0 || row < 0 || row >= kRows) {
    ssd("ERROR!!!", 10);
    return kFallback;
  }
  // For example, "spr_g1_item2" at row 3 reads column 1 and gives "en_gd_blue_wave".
  return kNames[static_cast<size_t>(row)][static_cast<size_t>(col)];
}
