#pragma once
// The shorts' own palette and names (red in the low byte, as everywhere in the game) and
// the launcher's scene order. The light blue depends on the language at the moment the
// palette is first built in a run.
#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 12> kShortsNameColors = {
    "blue", "red", "green", "orange", "yellow", "grey", "pink", "purple", "white", "brown", "light_blue", "black"};

inline constexpr int kShortsBlue = 13452583;
inline constexpr int kShortsRed = 1389307;
inline constexpr int kShortsGreen = 2081116;
inline constexpr int kShortsOrange = 1016831;
inline constexpr int kShortsYellow = 2158844;
inline constexpr int kShortsGrey = 9803671;
inline constexpr int kShortsPink = 12496383;
inline constexpr int kShortsPurple = 11617667;
inline constexpr int kShortsWhite = 16774895;
inline constexpr int kShortsBrown = 17832;
inline constexpr int kShortsLightBlueEnFr = 16710511;   // "en" and "fr"
inline constexpr int kShortsLightBlueOther = 16701551;  // every other language
inline constexpr int kShortsBlack = 2039583;

inline constexpr int kShortsLightBlueIndex = 10;

// Palette values by index; index 10 holds the "en"/"fr" light blue (see shorts_light_blue).
inline constexpr std::array<int, 12> kShortsPalette = {kShortsBlue,   kShortsRed,   kShortsGreen,         kShortsOrange,
                                                       kShortsYellow, kShortsGrey,  kShortsPink,          kShortsPurple,
                                                       kShortsWhite,  kShortsBrown, kShortsLightBlueEnFr, kShortsBlack};

// The launcher's scene order; a new store's rotation is it read backwards without 7.
inline constexpr std::array<int, 20> kRoomNumbers = {7,  5,  10, 3, 14, 11, 17, 18, 16, 6,
                                                     15, 12, 13, 0, 1,  4,  8,  2,  9,  19};

// The light blue of a language.
int shorts_light_blue(std::string_view lang);
// Either light blue value.
bool is_shorts_light_blue(int colour);

// Builds `shorts_all_colors` with the light blue of `current_mod`, only while it has no
// value: a later change of language in the run keeps the first palette.
void shorts_build_palette();
