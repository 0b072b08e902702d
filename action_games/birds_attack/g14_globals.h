#pragma once
// The birds-attack game's state: the level played, the mode and shuffle, the
// drum's balls and the palette. Level-file and developer switches, the
// first-entry flag and the colour progress are the shell's (shell/globals.h).
#include <string>
#include <vector>

#include "platform/runtime/engine.h"

struct G14Globals {
  int cur_level = 0;                           // 0 to 49
  int g14_mode = 0;                            // 0 levels in order, 1 endless shuffles
  std::vector<int> g14_random_levels;          // mode 1: levels still to play, the first is cur_level
  std::vector<double> balls{0, 1, 2};          // the drum's colours in drum order
  double BALL_COLOR = 0;                       // the colour in the cannon
  double g14_width = 2880;                     // the world's width, px
  std::vector<int> g14_colors;                 // palette index to image blend
  std::vector<std::string> g14_colors_sounds;  // palette index to its colour voice
};

inline G14Globals& g14_globals() { return plat::eng().global<G14Globals>(); }

constexpr int kG14Levels = 50;
// A colour index outside the palette draws in this blend (#00FF00).
constexpr int kG14NoColour = 0x00FF00;

// The palette's blend of a colour index; kG14NoColour for anything but a whole
// 0 to 8.
int g14_blend(double colour);
// Sets g14_colors and g14_colors_sounds.
void g14_set_palette();
