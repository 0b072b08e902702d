#pragma once
// The mix-colours game's seven recipes and what names them: the target voices and the
// analytics colour names. Colours are values of the colour table (red in the low byte).
//
//   recipe  target     first   second
//   1       purple     red     blue
//   2       pink       white   red
//   3       gray       black   white
//   4       green      blue    yellow
//   5       orange     red     yellow
//   6       brown      green   red
//   7       turquoise  green   blue     in "en" and "fr"
//   7       lightblue  white   blue     in every other language
#include <array>
#include <string>

#include "colour_games/g7/g7_globals.h"

// The recipes for the language in force, recipe n at index n - 1.
std::array<G7Recipe, 7> build_map_col();

// The recipe order every task after a visit's first takes its recipe from.
inline constexpr std::array<int, 7> kG7Order{7, 4, 3, 5, 2, 6, 1};

// Plays the recipe's "Let's make ..." voice through `snd` (recipe 7 by the language,
// any other value the purple one); the playing voice's handle, or -1.
int get_sound_g7(int recipe);

// The analytics name of a target colour: "green", "orange", "purple", "brown", "pink",
// "grey", "turquoise", "lightblue"; "" for any other value.
std::string color_for_g7(int value);
