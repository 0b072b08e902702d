/*
 * Derives an animal's image, sound and colour from its index. The image and sound functions check
 * the range first and answer "" outside it, so `stem` can index its table unchecked.
 */
#include "colour_games/g6/g6_animals.h"

#include <array>

#include "shell/globals.h"

namespace {

// Sound stems of indexes 12-22 (their image is "spr_ag4_" + z - 12).
constexpr std::array<const char*, 11> kSecondRow{
    "g2_red_cardinal", "g2_green_crocodile", "g2_yellow_duck",   "g2_blue_ara",  "g2_pink_flamingo", "g2_purple_butterfly",
    "g2_white_bear",   "g2_black_panther",   "g2_brown_deer",    "g2_orange_fox", "g2_grey_elephant"};

bool valid(int z) { return z >= 0 && z < g6::kAnimals; }

std::string stem(int z) {
  // 23 must turn back to 11 here, because 23 - 12 would be one past the table's last entry. Index
  // 15 goes on to entry 3, "g2_blue_ara".
  if (z < 12 || z == 23) return "g4_" + std::to_string(z == 23 ? 11 : z);
  return kSecondRow[static_cast<size_t>(z - 12)];
}

}  // namespace

namespace g6 {

std::string animal_image(int z) {
  if (!valid(z)) return "";
  if (z == 11 || z == 23) {
    const std::string& lang = shell_globals().current_mod;
    return lang == "en" || lang == "fr" ? "spr_ag4_11" : "spr_g4_11";
  }
  return z < 12 ? "spr_g4_" + std::to_string(z) : "spr_ag4_" + std::to_string(z - 12);
}

std::string animal_path(const std::string& name) { return "apple_game/" + name + "/" + name + ".json"; }

// Expects 0 to 23 and does not check: 15 gives 3 and 23 gives 11.
int animal_colour(int z) { return z < 12 ? z : z - 12; }

}  // namespace g6

// The first name returns 0, so compare the result with -1 rather than testing it for truth.
int get_scale(const std::string& name) {
  constexpr std::array<const char*, 4> kMirrored{"spr_g4_0", "spr_g4_6", "spr_g4_9", "spr_ag4_5"};
  for (size_t i = 0; i < kMirrored.size(); ++i) {
    if (name == kMirrored[i]) return static_cast<int>(i);
  }
  return -1;
}

std::string sound_hungry(int z) { return valid(z) ? stem(z) + "_hungry" : ""; }
std::string sound_run(int z) { return valid(z) ? stem(z) + "_run" : ""; }
