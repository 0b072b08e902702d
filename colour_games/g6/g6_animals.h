#pragma once
// The feed-the-animals game's table of animals: 24 indexes over the 12 colours of the
// short list, two animals a colour. Indexes 11 and 23 are the same dolphin in the
// twelfth colour, whose image follows the language.
#include <string>

namespace g6 {

inline constexpr int kAnimals = 24;

// The animal's image name ("spr_g4_3", "spr_ag4_11", ...); "" outside 0-23.
std::string animal_image(int z);
// The pack file of an image name: "apple_game/<name>/<name>.json".
std::string animal_path(const std::string& name);
// Its colour, a short-list index 0-11.
int animal_colour(int z);

}  // namespace g6

// The place of the image name among the animals drawn mirrored, -1 for the others.
int get_scale(const std::string& name);
// The animal's built-in sounds; "" outside 0-23.
std::string sound_hungry(int z);
std::string sound_run(int z);
