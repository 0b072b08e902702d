/*
 * Translates room asset names and picture numbers into the texts that reports carry, by fixed
 * tables with a fallback for whatever they lack.
 */
#include "services/analytics/analytics_names.h"

#include <array>
#include <map>

std::string get_room_name(const std::string& room) {
  static const std::map<std::string, std::string> kNames = {
      {"room_g1", "inrroduce_colors"}, {"room_g2", "right_picture"}, {"room_g3", "ocean"},
      {"room_g4", "right_color"},      {"room_g5", "coloring_book"}, {"room_g6", "feed_animals"},
      {"room_g7", "mix_colors"},       {"room_g8", "laundry"},       {"room_g9", "bear_race"},
      {"room_g10", "boats"},           {"room_g11", "birds"},        {"room_g12", "radio"},
      {"room_g13", "drone_delivery"},  {"room_g14", "angry_bear"},   {"room_galery", "galery"},
      {"room_language", "language"},   {"room_menu_new", "menu"},    {"room_menu_old", "menu"},
      {"room_pc_new", "parent_control"}, {"room_roadmap", "roadmap"}, {"room_start", "start"},
      {"rm_qb_promo", "qb_promo"},
  };
  auto it = kNames.find(room);
  // An unlisted room such as "rm_short_3_land" keeps its asset name, so a new room is reported
  // even before it gets an entry here.
  return it == kNames.end() ? room : it->second;
}

std::string name_for_coloring_book(double n) {
  static const std::array<const char*, 20> kNames = {
      "тигр",   "слон",  "яблоня",  "цветы", "звездное небо", "машина", "фрукты",
      "торт",   "рыбы",  "космос",  "ёлка и белка", "бабочка", "обезъяна", "кошка",
      "тюлень", "мышь",  "собака",  "панда", "енот",          "лимур",
  };
  // The number is compared as it is, without rounding: 2 finds the third name, while 2.5, -1 and
  // 20 reach the fallback.
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (n == static_cast<double>(i)) return kNames[i];
  }
  return "неопознанное животное";
}
