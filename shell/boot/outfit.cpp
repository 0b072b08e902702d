/*
 * Reads and stores the chosen outfit, an index from 0 to 5 kept under "skin" in the shared
 * pombly_skin_map. Reading tolerates several number forms and gives no value for the rest.
 */
#include "shell/boot/outfit.h"

#include <array>
#include <string>

#include "platform/files/json_file.h"
#include "platform/files/files.h"
#include "shell/debug.h"
#include "shell/globals.h"

std::optional<int> outfit_index() {
  const plat::Json& map = shell_globals().pombly_skin_map;
  if (!map.is_object() || !map.contains("skin")) return std::nullopt;
  const plat::Json& skin = map["skin"];
  int index = -1;
  if (skin.is_number_integer()) {
    index = skin.get<int>();
  } else if (skin.is_number()) {
    const double v = skin.get<double>();
    // Accepts whole values only: 3.0 gives 3, while 3.5 leaves -1 and is refused below.
    if (v == static_cast<int>(v)) index = static_cast<int>(v);
  } else if (skin.is_string()) {
    const std::string s = skin.get<std::string>();
    // One digit exactly: "4" gives 4, "12" is refused.
    if (s.size() == 1 && s[0] >= '0' && s[0] <= '9') index = s[0] - '0';
  }
  if (index < 0 || index > 5) return std::nullopt;
  return index;
}

int outfit_skin_number(int index) {
  static constexpr std::array<int, 6> kTable = {5, 2, 4, 6, 3, 1};
  return index >= 0 && index < static_cast<int>(kTable.size()) ? kTable[index] : 0;
}

bool save_outfit(int index) {
  plat::Json& map = shell_globals().pombly_skin_map;
  if (!map.is_object()) map = plat::Json::object();
  // The map changes before the write, so the choice holds for this run even when saving fails.
  map["skin"] = index;
  if (plat::protected_map_save(plat::data_path("outfit_skin.dat"), map)) return true;
  sd("outfit: outfit_skin.dat could not be written; the outfit is kept for this run");
  return false;
}
