#pragma once
// The colour table `cols`, the three index orders over it and the lookups that turn
// an index of an order into a table row, a colour value, a colour name or a voice clip.
//
// Colour values are integers with red in the low byte: R + 256 G + 65536 B.
// Voice clips are the names of the English built-in clips ("en_gc_red"); played
// through the voice queue they sound in the chosen language.
//
// The twelfth colour a game offers depends on the language (the turquoise rule):
// turquoise (row 12) in "en" and "fr", light blue (row 11) elsewhere. Every lookup
// reads the language when it is called, so a change acts from the next call on.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/value.h"

// The current language code (`current_mod` of the shell globals): two lower-case
// letters, "xx" while none is chosen.
const std::string& current_language();

// --- The table ---
// Columns 0 to 2, in table order.
struct ColourRow {
  std::string_view name;  // column 0: "purple" .. "turquoise" (row 5 reads "gray")
  std::string_view clip;  // column 1: English colour-name voice clip
  int value;              // column 2: colour value
};

// Columns 3 and 4, in short-list order (indexes 0 to 10 only).
struct ShortRow {
  std::string_view clip;  // column 3: colour-name voice clip
  std::string_view name;  // column 4: colour name
};

// Thirteen colours; constant for the whole run, so there is nothing to build at boot.
class ColourTable {
 public:
  static constexpr int kRows = 13;
  static constexpr int kShortRows = 11;

  // Row 0-12 of the table order; nothing outside.
  constexpr std::optional<ColourRow> row(int r) const {
    if (r < 0 || r >= kRows) return std::nullopt;
    return rows_[static_cast<size_t>(r)];
  }
  // Short-list index 0-10; nothing for 11, 12 (the grid's empty cells) and outside.
  constexpr std::optional<ShortRow> short_row(int i) const {
    if (i < 0 || i >= kShortRows) return std::nullopt;
    return short_[static_cast<size_t>(i)];
  }

 private:
  static constexpr std::array<ColourRow, kRows> rows_{{
      {"purple", "en_gc_purple", 12400562},
      {"orange", "en_gc_orange", 301055},
      {"black", "en_gc_black", 1316116},
      {"blue", "en_gc_blue", 15486017},
      {"brown", "en_gc_brown", 278412},
      {"gray", "en_gc_grey", 10790052},
      {"green", "en_gc_green", 52628},
      {"pink", "en_gc_pink", 8609023},
      {"red", "en_gc_red", 205055},
      {"white", "en_gc_white", 16777215},
      {"yellow", "en_gc_yellow", 313599},
      {"lightblue", "en_gc_lightblue", 15450238},
      {"turquoise", "en_gc_turquoise", 15591314},
  }};
  static constexpr std::array<ShortRow, kShortRows> short_{{
      {"en_gc_red", "red"},
      {"en_gc_green", "green"},
      {"en_gc_yellow", "yellow"},
      {"en_gc_blue", "blue"},
      {"en_gc_pink", "pink"},
      {"en_gc_purple", "purple"},
      {"en_gc_white", "white"},
      {"en_gc_black", "black"},
      {"en_gc_brown", "brown"},
      {"en_gc_orange", "orange"},
      {"en_gc_grey", "grey"},
  }};
};

inline constexpr ColourTable cols{};

// --- The orders ---
// Table rows of brush-order indexes 0-10; index 11 is the twelfth colour.
inline constexpr std::array<int, 11> kBrushOrder{8, 10, 3, 6, 1, 0, 4, 7, 2, 9, 5};
// Table rows of short-list indexes 0-10; indexes 11 and 12 are the twelfth colour.
inline constexpr std::array<int, 11> kShortListOrder{8, 6, 10, 3, 7, 0, 9, 2, 4, 1, 5};

// The turquoise rule: the table row of the language's twelfth colour, 12 or 11.
int turquoise_rule();

// --- Lookups ---
// Table row of a brush-order index; any other index writes the debug line
// "ERROR!!!" and gives row 0.
int game_color(int i);
// Colour name of a brush-order index (the g1 brush's skin and the analytics name);
// "white" for any other index.
std::string color_for_brush(int i);
// Analytics colour name of a table row; nothing for any other row.
std::optional<std::string> color_for_g2(int row);
// Colour name (as color_for_g2) of the first row holding the colour value; the
// number -10 when no row holds it.
plat::Value g8_get_col(int value);
// Colour value of a table row; 999 gives a random one of the language's twelve colours
// (the twelfth twice as likely); row 5 is darker in the drone-delivery room; any row
// outside 0-12 gives pure green 65280.
int get_colored(int row);
// Column-1 voice clip of a short-list index (0-12); nothing for any other index.
std::optional<std::string> name_col(int i);
// A random table row among the language's twelve colours, each equally likely.
int choose_active_colors_g2();
