#include "shell/colours/cols.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/runtime/engine.h"
#include "shell/debug.h"
#include "shell/globals.h"

namespace {

constexpr int kPureGreen = 65280;
constexpr int kRainbowBrush = 999;
constexpr int kGreyRow = 5;
// How much the drone-delivery room darkens its grey, in HSV value (0-255).
constexpr int kDroneGreyDarken = 50;

// Lowers the HSV value of a colour by `by`, keeping hue and saturation: scaling all
// three channels by the same factor leaves both unchanged.
int lower_value(int colour, int by) {
  const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  const int v = std::max({r, g, b});
  if (v == 0) return colour;
  const double k = std::max(0, v - by) / static_cast<double>(v);
  auto ch = [k](int c) { return static_cast<int>(std::lround(c * k)); };
  return ch(r) | ch(g) << 8 | ch(b) << 16;
}

// The analytics name of a table row 0-12 (row 5 is "grey" here, not the table's "gray").
std::string g2_name(int row) {
  static constexpr std::array<std::string_view, 11> kNames{"purple", "orange", "black", "blue",  "brown", "grey",
                                                           "green",  "pink",   "red",   "white", "yellow"};
  if (row >= 11) return turquoise_rule() == 12 ? "turquoise" : "lightblue";
  return std::string(kNames[static_cast<size_t>(row)]);
}

}  // namespace

const std::string& current_language() { return shell_globals().current_mod; }

int turquoise_rule() {
  const std::string& lang = current_language();
  return lang == "en" || lang == "fr" ? 12 : 11;
}

int game_color(int i) {
  if (i >= 0 && i < static_cast<int>(kBrushOrder.size())) return kBrushOrder[static_cast<size_t>(i)];
  if (i == 11) return turquoise_rule();
  ssd("ERROR!!!", 10);
  return 0;
}

std::string color_for_brush(int i) {
  static constexpr std::array<std::string_view, 11> kNames{"red",   "yellow", "blue",  "green", "orange", "purple",
                                                           "brown", "pink",   "black", "white", "grey"};
  if (i >= 0 && i < static_cast<int>(kNames.size())) return std::string(kNames[static_cast<size_t>(i)]);
  if (i == 11) return turquoise_rule() == 12 ? "turquoise" : "cyan";
  return "white";
}

std::optional<std::string> color_for_g2(int row) {
  if (row < 0 || row >= ColourTable::kRows) return std::nullopt;
  return g2_name(row);
}

plat::Value g8_get_col(int value) {
  for (int r = 0; r < ColourTable::kRows; ++r) {
    if (cols.row(r)->value == value) return g2_name(r);
  }
  return -10.0;
}

int get_colored(int row) {
  if (row == kGreyRow && plat::eng().room_name() == "room_g13") {
    return lower_value(cols.row(kGreyRow)->value, kDroneGreyDarken);
  }
  if (row == 11 || row == 12) return cols.row(turquoise_rule())->value;
  if (row == kRainbowBrush) {
    // Rows 11 and 12 both stand for the twelfth colour, so it comes twice as often.
    int r = static_cast<int>(plat::eng().rng().irandom_range(0, ColourTable::kRows - 1));
    if (r >= 11) r = turquoise_rule();
    return cols.row(r)->value;
  }
  if (auto c = cols.row(row)) return c->value;
  // Negative rows too: never read outside the table.
  return kPureGreen;
}

std::optional<std::string> name_col(int i) {
  int row;
  if (i >= 0 && i < static_cast<int>(kShortListOrder.size())) {
    row = kShortListOrder[static_cast<size_t>(i)];
  } else if (i == 11 || i == 12) {
    row = turquoise_rule();
  } else {
    return std::nullopt;
  }
  return std::string(cols.row(row)->clip);
}

int choose_active_colors_g2() {
  // Eleven fixed rows plus the twelfth colour, drawn as one more slot.
  const int r = static_cast<int>(plat::eng().rng().irandom_range(0, 11));
  return r == 11 ? turquoise_rule() : r;
}
