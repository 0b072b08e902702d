#include "shell/boot/outfit.h"

#include <string>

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
    if (v == static_cast<int>(v)) index = static_cast<int>(v);
  } else if (skin.is_string()) {
    const std::string s = skin.get<std::string>();
    if (s.size() == 1 && s[0] >= '0' && s[0] <= '9') index = s[0] - '0';
  }
  if (index < 0 || index > 5) return std::nullopt;
  return index;
}
