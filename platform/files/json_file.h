#pragma once
// JSON texts and the files built on them: protected map files (a map stored with a
// checksum) and lists as text. Members keep their text order.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/value.h"

namespace plat {

using Json = nlohmann::ordered_json;

// Parses a JSON text; nothing on a parse error, whose message goes to `error` when given.
std::optional<Json> json_parse(const std::string& text, std::string* error = nullptr);
// Compact JSON text, no blanks.
std::string json_write(const Json& value);

// A protected map file: {"map": <the map>, "sum": <checksum of the map's text>}.
// Saving writes atomically; loading gives nothing when the file is missing, is not
// such a file, fails its check, or holds anything but a map.
bool protected_map_save(const std::string& path, const Json& map);
std::optional<Json> protected_map_load(const std::string& path);

// A list as text (a JSON array of numbers, texts and nones) and back; nothing when
// the text is not such a list.
std::string list_to_text(const std::vector<Value>& list);
std::optional<std::vector<Value>> list_from_text(const std::string& text);

}  // namespace plat
