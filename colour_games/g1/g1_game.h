#pragma once
// The colour-of-things game's state and its task start.
//
// `g1` is the current colour as a brush-order index (0 red .. 11 the twelfth
// colour). The next and previous buttons step and store it unwrapped, so it may
// stand at 12 or -1 until the next task start wraps it. Every image of the game
// is indexed by the task's table row, game_color(g1).
//
// A task runs (frames at 60 per second): 0 the swatch, object 1 and its
// outline; 24 the colour's name; 60 object 2; 120 object 3, and from then on
// taps count; the idle hint is due 600 frames after that.
#include "platform/runtime/engine.h"

struct G1Globals {
  double g1 = 0;       // brush-order index, as the last next or previous press left it
  int soundPrev = -1;  // sound handle or asset last started by a tap; snd_click
                       // at each object's creation
};

inline G1Globals& g1_globals() { return plat::eng().global<G1Globals>(); }

namespace g1 {
// The colours the index runs over: the swatch set's 13 frames less one.
inline constexpr int kColours = 12;
inline constexpr double kRowY = 340;     // the object row
inline constexpr double kRowYAds = 320;  // the object row while ads are on
inline constexpr double kFirstX = 183;
inline constexpr double kSecondX = 512;
inline constexpr double kStepX = 329;  // from object 2 to object 3
inline constexpr double kObjectDepth = -2;
inline constexpr double kOutlineDepth = -1;
inline constexpr double kBrushDepth = -2000;
inline constexpr int kNameDelay = 24;   // frames from object 1 to the colour's name
inline constexpr int kNextDelay = 60;   // frames from one object to the next
inline constexpr int kHintDelay = 600;  // frames from object 3 to the idle hint
}  // namespace g1

// Wraps a brush-order index into 0 .. 11: 12 or more is 0, below 0 is 11.
double wrap_g1(double index);
// The task's table row: game_color of the wrapped `g1`.
int g1_row();

// "save_progress" [progress] "game1" as the room reads it on entry: 0 when the
// file or key is missing or the value is no whole number.
double load_g1();
// Writes `g1` as it stands (unwrapped) to "save_progress" [progress] "game1".
void save_data_g1();

// Starts a task for the current `g1`: wraps it, reports the task, and, when the
// swatch stands in the room, shows its colour and brings object 1 with its
// outline.
void g1_restart();
