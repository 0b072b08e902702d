/*
 * Cuts a text by searching for the separator from left to right and collecting what lies between.
 */
#include "services/analytics/string_split.h"

std::vector<std::string> string_split(const plat::Value& text, const plat::Value& separator) {
  const std::string s = plat::value_text(text);
  const std::string sep = plat::value_text(separator);
  // An empty separator would match without moving pos on, and the loop would not end.
  if (sep.empty()) return {s};
  std::vector<std::string> out;
  size_t pos = 0;
  for (;;) {
    const size_t at = s.find(sep, pos);
    if (at == std::string::npos) {
      out.push_back(s.substr(pos));
      return out;
    }
    out.push_back(s.substr(pos, at - pos));
    pos = at + sep.size();
  }
}
