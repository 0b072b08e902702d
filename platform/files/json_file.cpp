/*
 * Parses JSON within fixed limits, writes it, and stores maps with a checksum. Text goes through
 * two passes: DepthCheck walks it without building values, and only text that passes is parsed for
 * real. The protected map functions wrap a map and its sum in one object, and both compute that
 * sum from json_write's text. Lists of Value use the same parser and writer.
 */
#include "platform/files/json_file.h"

#include <cstdint>
#include <cstdio>

#include "platform/files/files.h"
#include "platform/runtime/engine.h"

namespace plat {

namespace {

// A first pass that builds nothing: it checks the syntax and the depth, so that no
// deep value is ever built (copying or freeing one recurses once per level).
class DepthCheck {
 public:
  // A handler refuses the text by setting this and returning false, which stops the parser.
  std::string error;

  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Json::number_integer_t) { return true; }
  bool number_unsigned(Json::number_unsigned_t) { return true; }
  bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
  bool string(Json::string_t&) { return true; }
  bool binary(Json::binary_t&) { return true; }
  bool start_object(std::size_t) { return enter(); }
  bool key(Json::string_t&) {
    // Members keep their text order, so each one is looked up among those before it.
    if (++members_[depth_ - 1] <= kMaxJsonMembers) return true;
    error = "an object of more than " + std::to_string(kMaxJsonMembers) + " members";
    return false;
  }
  bool end_object() { return leave(); }
  bool start_array(std::size_t) { return enter(); }
  bool end_array() { return leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error = e.what();
    return false;
  }

 private:
  int depth_ = 0;
  // One counter per open level. enter refuses before depth_ could index past the end.
  std::size_t members_[kMaxJsonDepth] = {};
  bool enter() {
    if (depth_ >= kMaxJsonDepth) {
      error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      return false;
    }
    // Siblings reuse a slot: in {"a":{},"b":{}} both inner objects count in slot 1, so it must
    // start again from 0.
    members_[depth_++] = 0;
    return true;
  }
  bool leave() {
    --depth_;
    return true;
  }
};

template <class J>
std::optional<J> parse_bounded(std::string_view text, std::string* error) {
  // Tested first, so oversized text costs no parsing at all.
  if (text.size() > kMaxJsonBytes) {
    if (error) *error = "larger than " + std::to_string(kMaxJsonBytes) + " bytes";
    return std::nullopt;
  }
  DepthCheck check;
  if (!Json::sax_parse(text, &check) || !check.error.empty()) {
    if (error) *error = check.error.empty() ? "not valid JSON" : check.error;
    return std::nullopt;
  }
  // The false turns exceptions off; bad syntax gives a discarded value, tested below.
  J out = J::parse(text, nullptr, false);
  if (out.is_discarded()) {
    if (error) *error = "not valid JSON";
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::optional<Json> json_parse(std::string_view text, std::string* error) { return parse_bounded<Json>(text, error); }

// nlohmann::json keeps members sorted by key, while Json keeps them in text order.
std::optional<nlohmann::json> json_parse_sorted(std::string_view text, std::string* error) {
  return parse_bounded<nlohmann::json>(text, error);
}

std::optional<Json> json_read_file(const std::string& path, std::string* error) {
  std::string why;
  // The JSON limit is passed on so that a larger file is turned down before it is parsed. A
  // missing file returns nothing and leaves error empty.
  auto text = file_read(path, &why, kMaxJsonBytes);
  if (error) *error = why;
  if (!text) return std::nullopt;
  auto out = json_parse(*text, error);
  if (!out && error && error->empty()) *error = "not valid JSON";
  return out;
}

// Everything goes on one line, and invalid UTF-8 is replaced instead of making dump throw. Stored
// checksums depend on this exact text, so a change of format makes existing map files fail their
// check.
std::string json_write(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

namespace {

// FNV-1a, 64 bits, as 16 hex digits: catches damaged and cut-off files.
std::string checksum(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  // unsigned char keeps bytes above 0x7F from being sign-extended into the upper bits of the hash.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // Sixteen digits and the terminator.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

}  // namespace

bool protected_map_save(const std::string& path, const Json& map) {
  if (!map.is_object()) return false;
  Json file = Json::object();
  file["map"] = map;
  // The sum covers the map's text as json_write gives it, not the bytes of the file. Different
  // spacing in the file therefore does no harm, but a changed value or member order does.
  file["sum"] = checksum(json_write(map));
  return file_write(path, json_write(file));
}

std::optional<Json> protected_map_load(const std::string& path, std::string* why) {
  std::string reason;
  // Takes the reason to the caller or, without why, to the log. A missing file comes with an empty
  // reason and logs nothing.
  auto fail = [&](std::string r) -> std::optional<Json> {
    if (why) {
      *why = std::move(r);
    } else if (!r.empty() && has_engine()) {
      eng().log().line("files: " + path + " " + r + "; read as missing");
    }
    return std::nullopt;
  };
  auto text = file_read(path, &reason, kMaxJsonBytes);
  if (!text) return fail(reason);
  auto file = json_parse(*text, &reason);
  if (!file) return fail("is damaged (" + reason + ")");
  if (!file->is_object()) return fail("is not a map file");
  auto map = file->find("map");
  auto sum = file->find("sum");
  // Both types are checked here because get on a sum that is not a string would throw.
  if (map == file->end() || sum == file->end() || !map->is_object() || !sum->is_string()) return fail("is not a map file");
  // The parsed map is written out again and must give the text that was summed when it was saved.
  if (sum->get<std::string>() != checksum(json_write(*map))) return fail("fails its check");
  if (why) why->clear();
  return std::move(*map);
}

std::string list_to_text(const std::vector<Value>& list) {
  Json arr = Json::array();
  for (const Value& v : list) {
    if (const double* d = std::get_if<double>(&v)) {
      arr.push_back(*d);
    } else if (const std::string* s = std::get_if<std::string>(&v)) {
      arr.push_back(*s);
    } else {
      // Null stands for the empty Value. Numbers that are not finite also come out as null, so
      // they read back as empty.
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
      // Whole numbers become doubles too: [1,"a",null] gives 1.0, "a" and an empty Value.
      out.emplace_back(e.get<double>());
    } else if (e.is_string()) {
      out.emplace_back(e.get<std::string>());
    } else if (e.is_null()) {
      out.emplace_back(std::monostate{});
    } else {
      // A boolean, an object or an inner array rejects the whole list, so no caller gets one with
      // items left out.
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace plat
