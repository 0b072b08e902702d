#include "shell/utilities/utilities.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"

#ifdef COLOURS_DEV_BUILD
#include "platform/files/json_file.h"
#endif

namespace {

struct GameRoomList {
  std::vector<const plat::RoomDef*> rooms;
};

// The instance's skeleton state; nothing while its image is no skeleton. Asking for it
// only makes the state the instance's image already implies.
plat::SkeletonState* skeleton_of(const plat::Instance& inst) {
  return plat::skeletons().state(const_cast<plat::Instance&>(inst));
}

#ifdef COLOURS_DEV_BUILD
// Start parameters belong to the process, not to one engine run.
std::vector<std::string>& start_parameters() {
  static std::vector<std::string> params;
  return params;
}
#endif

}  // namespace

std::vector<const plat::RoomDef*>& game_rooms() { return plat::eng().global<GameRoomList>().rooms; }

bool is_game_room(const plat::RoomDef* room) { return room && equals_to_oneof(room, game_rooms()); }

namespace skeleton_hook {

std::string animation(const plat::Instance& inst) {
  const plat::SkeletonState* s = skeleton_of(inst);
  return s ? s->animation() : std::string();
}

void set_animation(plat::Instance& inst, const std::string& name) {
  if (plat::SkeletonState* s = skeleton_of(inst)) s->set_animation(name);
}

std::string skin(const plat::Instance& inst) {
  const plat::SkeletonState* s = skeleton_of(inst);
  return s ? s->skin() : std::string();
}

void set_skin(plat::Instance& inst, const std::string& skin) {
  if (plat::SkeletonState* s = skeleton_of(inst)) s->set_skin(skin);
}

}  // namespace skeleton_hook

std::string get_anim(const plat::Instance& self) { return skeleton_hook::animation(self); }

std::string get_anim(plat::InstId inst) {
  const plat::Instance* p = plat::eng().find(inst);
  return p ? get_anim(*p) : std::string();
}

void set_anim(plat::Instance& self, const std::string& name) {
  skeleton_hook::set_animation(self, name);
  // A change of animation can drop the skin, so it is applied again every time.
  if (const auto* s = dynamic_cast<const Skinned*>(&self); s && !s->skin.empty()) {
    skeleton_hook::set_skin(self, s->skin);
  }
}

void set_anim(plat::InstId inst, const std::string& name) {
  if (plat::Instance* p = plat::eng().find(inst)) set_anim(*p, name);
}

double f_real(const plat::Value& value) {
  if (const double* d = std::get_if<double>(&value)) return *d;
  const std::string* text = std::get_if<std::string>(&value);
  if (!text) return 0;
  std::string s;
  for (char c : *text) {
    if (!std::isspace(static_cast<unsigned char>(c))) s += c;
  }
  if (std::none_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) return 0;

  size_t start = 0;
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    start = 1;
  }
  // Only a digit or a point may follow, so "inf", "nan" and hex forms never count.
  if (start >= s.size() || !(std::isdigit(static_cast<unsigned char>(s[start])) || s[start] == '.')) return 0;
  double v = 0;
  // Reads the longest number at the start; anything after it is ignored.
  if (std::from_chars(s.data() + start, s.data() + s.size(), v).ec != std::errc()) return 0;
  return negative ? -v : v;
}

#ifdef COLOURS_DEV_BUILD

void set_start_parameters(std::vector<std::string> params) { start_parameters() = std::move(params); }

std::string get_project_dir() {
  const auto& params = start_parameters();
  auto marker = std::find(params.begin(), params.end(), kDevRunMarker);
  if (marker == params.end() || marker + 1 == params.end()) return "";
  const std::optional<plat::Json> doc = plat::json_read_file(*(marker + 1));
  if (!doc || !doc->is_object()) return "";
  auto entry = doc->find("project_dir");
  if (entry == doc->end() || !entry->is_string()) return "";
  return entry->get<std::string>();
}

#else

void set_start_parameters(std::vector<std::string>) {}

std::string get_project_dir() { return ""; }

#endif
