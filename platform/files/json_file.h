#pragma once
// JSON texts and the files built on them: protected map files (a map stored with a
// checksum) and lists as text. Members keep their text order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/value.h"

namespace plat {

using Json = nlohmann::ordered_json;

// Bounds of every JSON text the game reads: arrays and objects inside one another,
// members of one object, and bytes. Checked as the text is parsed, before any value
// is built.
constexpr int kMaxJsonDepth = 64;
constexpr std::size_t kMaxJsonMembers = 10000;
constexpr std::size_t kMaxJsonBytes = 16u * 1024 * 1024;

// Parses a JSON text; nothing on a parse error, whose message goes to `error` when
// given. A text deeper or larger than the bounds is a parse error. Every JSON read
// of the game comes through here.
std::optional<Json> json_parse(std::string_view text, std::string* error = nullptr);
// The same reader for the few formats whose members are read in sorted order.
std::optional<nlohmann::json> json_parse_sorted(std::string_view text, std::string* error = nullptr);
// A JSON file read whole and parsed; nothing when it is missing (`error` empty), or
// cannot be read or parsed (`error` says why).
std::optional<Json> json_read_file(const std::string& path, std::string* error = nullptr);
// Compact JSON text, no blanks.
std::string json_write(const Json& value);

// A protected map file: {"map": <the map>, "sum": <checksum of the map's text>}.
// Saving writes atomically; loading gives nothing when the file is missing, is not
// such a file, fails its check, or holds anything but a map. `why` tells a present
// but damaged file (its reason) from a missing one (left empty).
bool protected_map_save(const std::string& path, const Json& map);
std::optional<Json> protected_map_load(const std::string& path, std::string* why = nullptr);

// A list as text (a JSON array of numbers, texts and nones) and back; nothing when
// the text is not such a list.
std::string list_to_text(const std::vector<Value>& list);
std::optional<std::vector<Value>> list_from_text(const std::string& text);

}  // namespace plat
