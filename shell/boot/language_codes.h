#pragma once
// The 21 language codes the game offers, in the language screen's display order.
#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 21> kLanguageCodes = {
    "en", "ru", "tr", "ar", "fr", "de", "es", "it", "ja", "he", "id",
    "ko", "pl", "th", "vi", "zh", "hi", "pt", "uk", "fa", "ro",
};

// An offered code, or "xx" (none chosen). Language codes name files and packs,
// so nothing else read from a file may stand for a language.
inline bool usable_language(std::string_view code) {
  if (code == "xx") return true;
  for (std::string_view c : kLanguageCodes) {
    if (c == code) return true;
  }
  return false;
}
