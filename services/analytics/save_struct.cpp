/*
 * Wraps a struct as JSON text inside a protected map and unwraps it again, checking each layer on
 * the way back.
 */
#include "services/analytics/save_struct.h"

#include "platform/files/files.h"
#include "shell/debug.h"

const plat::Json& save_struct(const plat::Json& value, const std::string& file) {
  plat::Json map = plat::Json::object();
  map["me"] = plat::json_write(value);
  if (!plat::protected_map_save(plat::data_path(file), map)) sd("save_struct: cannot write " + file);
  return value;
}

std::optional<plat::Json> load_struct(const std::string& file) {
  std::string why;
  std::optional<plat::Json> map = plat::protected_map_load(plat::data_path(file), &why);
  if (!why.empty()) sd("load_struct: " + file + " " + why + "; read as missing");
  // A missing file and an empty map both end here as nothing stored; a debug line is written above
  // when the load gave a reason.
  if (!map || map->empty()) return std::nullopt;
  auto me = map->find("me");
  if (me == map->end() || !me->is_string()) return std::nullopt;
  std::string error;
  std::optional<plat::Json> value = plat::json_parse(me->get<std::string>(), &error);
  // Text that parses to a list or a number is refused too, since callers look up keys in the
  // result.
  if (!value || !value->is_object()) {
    sd("load_struct: " + file + " holds no struct " + error);
    return std::nullopt;
  }
  return value;
}
