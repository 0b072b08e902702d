/*
 * Reads scripted input and plays it into the engine at the right frames. parse_script turns each
 * line of JSON into a ScriptEvent and sorts the events by frame; ScriptPlayer then walks that list
 * with one cursor, which relies on the sorting. For each frame the caller runs before_frame, the
 * engine frame and after_frame, in that order, because a back key pressed before the frame is
 * lifted after it.
 */
#include "platform/app/script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/files/json_file.h"
#include "platform/runtime/engine.h"

namespace plat {

using json = Json;

namespace {

// Null, lists and nested objects have no value of their own here and become their JSON text, so
// null gives the text "null".
Value json_value(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
  if (v.is_number()) return v.get<double>();
  return v.dump();
}

// out is cleared after the type check, so a value that is not an object leaves it as it was.
bool map_from(const json& obj, ValueMap& out) {
  if (!obj.is_object()) return false;
  out.clear();
  for (auto it = obj.begin(); it != obj.end(); ++it) out[it.key()] = json_value(it.value());
  return true;
}

// The first of "touch", "key" and "async" that is present decides the event, and the others are
// then not looked at. On false, ev may be partly filled.
bool parse_line(const json& j, ScriptEvent& ev, std::string& why) {
  if (!j.is_object()) {
    why = "not a JSON object";
    return false;
  }
  auto fr = j.find("frame");
  // 3.0 is refused too, since JSON numbers with a fraction part are stored as floating point.
  if (fr == j.end() || !fr->is_number_integer() || fr->get<long long>() < 0) {
    why = "\"frame\" must be a whole number of at least 0";
    return false;
  }
  ev.frame = fr->get<std::uint64_t>();
  if (auto t = j.find("touch"); t != j.end()) {
    // A value that is not a text becomes "", which matches no kind and so gets the same message as
    // a wrong word.
    std::string kind = t->is_string() ? t->get<std::string>() : "";
    if (kind == "press") {
      ev.kind = ScriptEvent::Kind::Press;
    } else if (kind == "move") {
      ev.kind = ScriptEvent::Kind::Move;
    } else if (kind == "release") {
      ev.kind = ScriptEvent::Kind::Release;
    } else {
      why = "\"touch\" must be \"press\", \"move\" or \"release\"";
      return false;
    }
    auto f = j.find("finger");
    // Compared as a wide number: a huge finger must not wrap round to a small one.
    if (f == j.end() || !f->is_number_integer() || f->get<double>() < 0 || f->get<double>() >= kFingers) {
      why = "\"finger\" must be 0 to 4";
      return false;
    }
    ev.finger = f->get<int>();
    auto x = j.find("x"), y = j.find("y");
    if (x == j.end() || y == j.end() || !x->is_number() || !y->is_number() || !std::isfinite(x->get<double>()) ||
        !std::isfinite(y->get<double>())) {
      why = "\"x\" and \"y\" must be finite numbers";
      return false;
    }
    ev.x = x->get<double>();
    ev.y = y->get<double>();
    return true;
  }
  if (auto k = j.find("key"); k != j.end()) {
    if (!k->is_string() || k->get<std::string>() != "back") {
      why = "\"key\" must be \"back\"";
      return false;
    }
    ev.kind = ScriptEvent::Kind::Back;
    return true;
  }
  if (auto a = j.find("async"); a != j.end()) {
    if (!a->is_object()) {
      why = "\"async\" must be an object";
      return false;
    }
    ev.kind = ScriptEvent::Kind::Async;
    if (auto kind = a->find("kind"); kind != a->end()) {
      if (!kind->is_string()) {
        why = "\"kind\" must be a text";
        return false;
      }
      ev.async.kind = kind->get<std::string>();
    }
    if (auto m = a->find("map"); m != a->end()) {
      if (!map_from(*m, ev.async.map)) {
        why = "\"map\" must be an object";
        return false;
      }
      // Tells an empty map from an absent one.
      ev.async.has_map = true;
    }
    return true;
  }
  why = "needs one of \"touch\", \"key\" or \"async\"";
  return false;
}

}  // namespace

bool json_to_map(const std::string& json_text, ValueMap& out) {
  std::optional<Json> j = json_parse(json_text);
  return j && map_from(*j, out);
}

bool parse_script(const std::string& text, std::vector<ScriptEvent>& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    // Blank lines are skipped after n has counted them, so the number in a message matches the
    // line in the file. The "\r" lets files with Windows line ends pass.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::string why;
    std::optional<Json> j = json_parse(line, &why);
    ScriptEvent ev;
    if (!j || !parse_line(*j, ev, why)) {
      error = "script line " + std::to_string(n) + ": " + why;
      return false;
    }
    out.push_back(std::move(ev));
  }
  // Stable, so events of one frame keep the order of the script: a press written before a release
  // of the same frame is applied first.
  std::stable_sort(out.begin(), out.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return true;
}

void apply_event(Engine& engine, const ScriptEvent& ev) {
  InputState& in = engine.input();
  switch (ev.kind) {
    case ScriptEvent::Kind::Press:
      in.press(ev.finger, ev.x, ev.y);
      break;
    case ScriptEvent::Kind::Move:
      in.move(ev.finger, ev.x, ev.y);
      break;
    case ScriptEvent::Kind::Release:
      in.release(ev.finger, ev.x, ev.y);
      break;
    case ScriptEvent::Kind::Back:
      // Presses the key and no more; ScriptPlayer::after_frame lifts it once the frame has seen it
      // down.
      in.key_down(kKeyBack);
      break;
    case ScriptEvent::Kind::Async:
      engine.post_async(ev.async);
      break;
  }
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

void ScriptPlayer::before_frame(Engine& engine, std::uint64_t frame) {
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const ScriptEvent& ev = events_[next_++];
    // Events of frames already gone are dropped, not applied late. If the first call is for frame
    // 5, an event of frame 3 is passed over and one of frame 5 is applied.
    if (ev.frame < frame) continue;
    if (ev.kind == ScriptEvent::Kind::Back) back_down_ = true;
    apply_event(engine, ev);
  }
}

void ScriptPlayer::after_frame(Engine& engine) {
  if (back_down_) engine.input().key_up(kKeyBack);
  back_down_ = false;
}

}  // namespace plat
