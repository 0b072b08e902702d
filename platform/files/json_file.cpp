#include "platform/files/json_file.h"

#include <cstdint>
#include <cstdio>

#include "platform/files/files.h"

namespace plat {

std::optional<Json> json_parse(const std::string& text, std::string* error) {
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string json_write(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

namespace {

// FNV-1a, 64 bits, as 16 hex digits: catches damaged and cut-off files.
std::string checksum(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

}  // namespace

bool protected_map_save(const std::string& path, const Json& map) {
  if (!map.is_object()) return false;
  Json file = Json::object();
  file["map"] = map;
  file["sum"] = checksum(json_write(map));
  return file_write(path, json_write(file));
}

std::optional<Json> protected_map_load(const std::string& path) {
  auto text = file_read(path);
  if (!text) return std::nullopt;
  auto file = json_parse(*text);
  if (!file || !file->is_object()) return std::nullopt;
  auto map = file->find("map");
  auto sum = file->find("sum");
  if (map == file->end() || sum == file->end() || !map->is_object() || !sum->is_string()) return std::nullopt;
  if (sum->get<std::string>() != checksum(json_write(*map))) return std::nullopt;
  return *map;
}

std::string list_to_text(const std::vector<Value>& list) {
  Json arr = Json::array();
  for (const Value& v : list) {
    if (const double* d = std::get_if<double>(&v)) {
      arr.push_back(*d);
    } else if (const std::string* s = std::get_if<std::string>(&v)) {
      arr.push_back(*s);
    } else {
      arr.push_back(nullptr);
    }
  }
  return json_write(arr);
}

std::optional<std::vector<Value>> list_from_text(const std::string& text) {
  auto arr = json_parse(text);
  if (!arr || !arr->is_array()) return std::nullopt;
  std::vector<Value> out;
  for (const Json& e : *arr) {
    if (e.is_number()) {
      out.emplace_back(e.get<double>());
    } else if (e.is_string()) {
      out.emplace_back(e.get<std::string>());
    } else if (e.is_null()) {
      out.emplace_back(std::monostate{});
    } else {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace plat
