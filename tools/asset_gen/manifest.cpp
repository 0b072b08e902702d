#include "tools/asset_gen/manifest.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace asset_gen {

namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw ManifestError(where + ": " + what);
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void check_name(const std::string& where, const std::string& name, const std::vector<std::string>& exts) {
  if (is_built_in_name(name)) {
    bool ok = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
      return std::isalnum(c) || c == '_';
    });
    if (!ok) fail(where, "a built-in name is letters, digits and '_'");
    return;
  }
  if (!is_safe_relative_path(name)) fail(where, "path must be relative and stay inside the asset dir");
  for (const auto& ext : exts)
    if (ends_with(name, ext)) return;
  fail(where, "path must end with " + exts.front());
}

int positive_int(const std::string& where, const json& v, const char* key) {
  if (!v.contains(key) || !v[key].is_number_integer() || v[key].get<long long>() < 1 ||
      v[key].get<long long>() > 16384)
    fail(where, std::string("\"") + key + "\" must be a whole number from 1 to 16384");
  return v[key].get<int>();
}

Shape parse_shape(const std::string& where, const json& v) {
  static const std::pair<const char*, Shape> names[] = {
      {"rect", Shape::rect},   {"round_rect", Shape::round_rect}, {"circle", Shape::circle},
      {"frame", Shape::frame}, {"arrow", Shape::arrow},
  };
  if (v.is_string())
    for (const auto& [n, s] : names)
      if (v.get<std::string>() == n) return s;
  fail(where, "unknown shape " + v.dump() + " (rect, round_rect, circle, frame, arrow)");
}

// A value given once for every frame, or as a list of one per frame.
template <typename T, typename Parse>
std::vector<T> per_frame(const std::string& where, const json& v, const char* key, int frames, Parse parse) {
  if (!v.contains(key)) fail(where, std::string("\"") + key + "\" is missing");
  const json& x = v[key];
  if (!x.is_array()) return std::vector<T>(frames, parse(x));
  if (static_cast<int>(x.size()) != frames)
    fail(where, std::string("\"") + key + "\" lists " + std::to_string(x.size()) + " values for " +
                    std::to_string(frames) + " frames");
  std::vector<T> out;
  for (const auto& e : x) out.push_back(parse(e));
  return out;
}

ImageSpec read_image(const std::string& where, const std::string& name, const json& v) {
  if (!v.is_object()) fail(where, "an image is an object");
  check_name(where, name, {".png"});
  ImageSpec img;
  img.name = name;
  img.source = v;
  img.width = positive_int(where, v, "width");
  img.height = positive_int(where, v, "height");
  img.frames = v.contains("frames") ? positive_int(where, v, "frames") : 1;
  if (static_cast<long long>(img.width) * img.frames > 65536) fail(where, "the strip is too wide");
  img.colours = per_frame<Rgba>(where, v, "colour", img.frames, [&](const json& c) {
    if (!c.is_string()) fail(where, "a colour is a text \"#RRGGBB\"");
    try {
      return parse_colour(c.get<std::string>());
    } catch (const ManifestError& e) {
      fail(where, e.what());
    }
  });
  img.shapes = per_frame<Shape>(where, v, "shape", img.frames, [&](const json& s) { return parse_shape(where, s); });
  if (v.contains("origin")) {
    const json& o = v["origin"];
    if (o == "centre") {
      img.centre_origin = true;
    } else if (o.is_array() && o.size() == 2 && o[0].is_number_integer() && o[1].is_number_integer()) {
      img.centre_origin = false;
      img.xorig = o[0].get<int>();
      img.yorig = o[1].get<int>();
    } else {
      fail(where, "\"origin\" is \"centre\" or [x, y] in pixels");
    }
  }
  if (v.contains("label") && v["label"].is_array()) {
    img.frame_labels = per_frame<std::string>(where, v, "label", img.frames, [&](const json& l) {
      if (!l.is_string()) fail(where, "a label is a text");
      return l.get<std::string>();
    });
  } else if (v.contains("label")) {
    if (!v["label"].is_string()) fail(where, "\"label\" is a text or a list of one per frame");
    img.label = v["label"].get<std::string>();
  }
  return img;
}

SoundSpec read_sound(const std::string& where, const std::string& name, const json& v) {
  if (!v.is_object()) fail(where, "a sound is an object");
  check_name(where, name, {".ogg", ".wav"});
  SoundSpec snd;
  snd.name = name;
  snd.source = v;
  if (v.contains("group")) {
    if (!v["group"].is_string() || v["group"].get<std::string>().empty()) fail(where, "\"group\" is a text");
    snd.group = v["group"].get<std::string>();
  }
  if (v.contains("say")) {
    if (!v["say"].is_string() || v["say"].get<std::string>().empty()) fail(where, "\"say\" is a text");
    snd.say = v["say"].get<std::string>();
  }
  if (v.contains("voice")) {
    const json& voice = v["voice"];
    // The voice goes to espeak-ng as an argument; keep it to voice-name characters.
    bool ok = voice.is_string() && !voice.get<std::string>().empty() &&
              std::all_of(voice.get_ref<const std::string&>().begin(), voice.get_ref<const std::string&>().end(),
                          [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '+'; });
    if (!ok) fail(where, "\"voice\" is an espeak-ng voice name such as \"en\"");
    snd.voice = voice.get<std::string>();
  }
  if (v.contains("tone")) {
    const json& t = v["tone"];
    if (!t.is_object() || !t.contains("freq") || !t["freq"].is_number() || !t.contains("ms") ||
        !t["ms"].is_number_integer())
      fail(where, "\"tone\" is {\"freq\": Hz, \"ms\": milliseconds}");
    snd.freq = t["freq"].get<double>();
    snd.ms = t["ms"].get<int>();
    if (snd.freq < 20 || snd.freq > 20000 || snd.ms < 1 || snd.ms > 60000)
      fail(where, "a tone is 20 to 20000 Hz and 1 to 60000 ms");
  } else if (snd.say.empty()) {
    fail(where, "a sound needs \"tone\" or \"say\"");
  }
  return snd;
}

const json& section(const json& doc, const std::string& origin, const char* key) {
  static const json empty = json::object();
  if (!doc.contains(key)) return empty;
  if (!doc[key].is_object()) fail(origin, std::string("\"") + key + "\" is an object of entries by name");
  return doc[key];
}

}  // namespace

bool is_built_in_name(const std::string& name) { return name.find('/') == std::string::npos; }

bool is_safe_relative_path(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos)
    return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string seg = path.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string ImageSpec::output_path() const { return is_built_in_name(name) ? "img/" + name + ".png" : name; }

std::string SoundSpec::output_path() const { return is_built_in_name(name) ? "sounds/" + name + ".ogg" : name; }

Rgba parse_colour(const std::string& text) {
  auto hex = [&](std::size_t i) {
    auto digit = [&](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      throw ManifestError("bad colour \"" + text + "\" (\"#RRGGBB\" or \"#RRGGBBAA\")");
    };
    return static_cast<std::uint8_t>(digit(text[i]) * 16 + digit(text[i + 1]));
  };
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    throw ManifestError("bad colour \"" + text + "\" (\"#RRGGBB\" or \"#RRGGBBAA\")");
  Rgba c{hex(1), hex(3), hex(5), 255};
  if (text.size() == 9) c.a = hex(7);
  return c;
}

void read_manifest(const nlohmann::json& doc, const std::string& origin, Manifest& into) {
  if (!doc.is_object()) fail(origin, "a manifest is a JSON object");
  std::set<std::string> taken;
  for (const auto& i : into.images) taken.insert(i.output_path());
  for (const auto& s : into.sounds) taken.insert(s.output_path());
  auto claim = [&](const std::string& where, const std::string& out) {
    if (!taken.insert(out).second) fail(where, "another entry already makes " + out);
  };

  for (const auto& [name, v] : section(doc, origin, "images").items()) {
    std::string where = origin + " images \"" + name + "\"";
    into.images.push_back(read_image(where, name, v));
    claim(where, into.images.back().output_path());
  }
  for (const auto& [name, v] : section(doc, origin, "sounds").items()) {
    std::string where = origin + " sounds \"" + name + "\"";
    into.sounds.push_back(read_sound(where, name, v));
    claim(where, into.sounds.back().output_path());
  }
  for (const auto& [name, v] : section(doc, origin, "skeletons").items()) {
    std::string where = origin + " skeletons \"" + name + "\"";
    if (!is_built_in_name(name)) fail(where, "only built-in skeletons are listed; a path needs no entry");
    check_name(where, name, {});
    if (!v.is_object() || !v.contains("file") || !v["file"].is_string() ||
        !is_safe_relative_path(v["file"].get<std::string>()))
      fail(where, "a skeleton is {\"file\": relative path of its JSON under the asset dir}");
    for (const auto& s : into.skeletons)
      if (s.name == name) fail(where, "listed twice");
    into.skeletons.push_back({name, v["file"].get<std::string>()});
  }
}

}  // namespace asset_gen
