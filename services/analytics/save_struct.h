#pragma once
// Structs kept in protected map files: the file's map holds one key, "me", whose
// value is the struct as JSON text. File names are names in the data folder.
#include <optional>
#include <string>

#include "platform/files/json_file.h"

// Writes the struct; returns it.
const plat::Json& save_struct(const plat::Json& value, const std::string& file);
// The struct stored in the file; nothing when the file is missing, fails its check,
// its map is empty, or "me" is not the JSON text of a struct (a debug line names the file).
std::optional<plat::Json> load_struct(const std::string& file);
