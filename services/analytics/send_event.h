#pragma once
// The one road of every analytics report: the allow-list check, then the event to the
// analytics SDK, plain or with a nested JSON text built from its parts.
#include <string>
#include <type_traits>
#include <vector>

#include "platform/runtime/value.h"

// True when the folder is on `allowed_metrica_folders`; otherwise writes the debug
// line "$$ Didn't send metrica: " followed by the folder.
bool can_send_event(const std::string& folder);

// The folder followed by up to four parts, each a text or a number (numbers go out by
// the number-to-text rule). One value is a plain event; two to five nest the parts,
// the last one innermost: {"A":""}, {"A":"B"}, {"A":{"B":"C"}}, {"A":{"B":{"C":"D"}}}.
// Six or more values send nothing. `"`, `\` and control characters inside a part
// are escaped, so that the text stays valid JSON whatever a part holds.
void send_event_values(const std::vector<plat::Value>& values);

namespace detail {
template <class T>
plat::Value event_part(const T& v) {
  if constexpr (std::is_arithmetic_v<T>) {
    return static_cast<double>(v);
  } else if constexpr (std::is_same_v<T, plat::Value>) {
    return v;
  } else {
    return std::string(v);
  }
}
}  // namespace detail

template <class... Parts>
void send_event(const std::string& folder, const Parts&... parts) {
  send_event_values({plat::Value(folder), detail::event_part(parts)...});
}

// The parameter text of an event of two to five values, as send_event builds it;
// "" for any other count.
std::string event_json(const std::vector<plat::Value>& values);
