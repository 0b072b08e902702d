/*
 * Keeps the shorts' learning progress and scene order in one JSON map, in memory and in a file.
 * Loading accepts a map only if `is_shorts_store` finds it whole, and otherwise builds a new one,
 * so the rest of the code can index entries without checking them. The list accessors return
 * references into the shared map, while a save or reload replaces that map, so the order of these
 * calls matters. Refilling and learning updates change memory only, and their callers decide when
 * to save.
 */
#include "shorts/core/shorts_store.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/files/files.h"
#include "shell/debug.h"
#include "shorts/core/shorts_palette.h"

using plat::Json;
namespace ce = color_entry;

namespace {

constexpr const char* kColors = "colors";
constexpr const char* kRotation = "mini_games_list";
constexpr const char* kQueue = "mini_games_list_shuff";

// Counts beyond this would lose their last digit as reals.
constexpr double kMaxCount = 9007199254740992.0;

Json& store_list(const char* key) {
  Json& map = shorts_globals().shorts_map;
  if (!map.is_object()) map = Json::object();
  Json& list = map[key];
  // Only before the first load; every store that is loaded holds its three lists.
  if (!list.is_array()) list = Json::array();
  return list;
}

// Accepts whole values stored as reals too: 3.0 passes, 3.5 does not. Both bounds are included.
bool is_whole(const Json& v, double lo, double hi) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return d >= lo && d <= hi && std::floor(d) == d;
}

bool is_entry(const Json& e, std::size_t i) {
  if (!e.is_array() || e.size() != 5) return false;
  if (!e[ce::col_name].is_string() || e[ce::col_name].get<std::string>() != kShortsNameColors[i]) return false;
  // The range is checked before the value is read as an int, so the conversion cannot overflow.
  if (!is_whole(e[ce::col], 0, kNoColour)) return false;
  const int value = e[ce::col].get<int>();
  const bool value_ok = i == kShortsLightBlueIndex ? is_shorts_light_blue(value) : value == kShortsPalette[i];
  if (!value_ok) return false;
  const Json& prog = e[ce::col_learn_prog];
  // Written as a negated range so that a NaN, which fails every comparison, is refused as well.
  if (!prog.is_number() || !(prog.get<double>() >= 0 && prog.get<double>() <= 1)) return false;
  return is_whole(e[ce::col_reminder_cnt], 0, kMaxCount) && is_whole(e[ce::col_not_show], 0, 1);
}

// A positive score closes a quarter of the gap to 1, times the score; a score of 0 or less takes
// away a quarter of the progress, times 2 - weight. From 0.4, score 1 gives 0.4 + 0.6 × 0.25 =
// 0.55. A failure gives 0.33 at weight 1.3 and 0.27 at weight 0.7, so a heavier scene costs less.
// The weight has no effect on a gain.
double learned(double p, double score, double weight) {
  const double n = score > 0 ? p + (1 - p) * 0.25 * score : p - p * 0.25 * (2 - weight);
  return std::clamp(n, 0.0, 1.0);
}

}  // namespace

Json& shorts_colors() { return store_list(kColors); }
Json& games_list() { return store_list(kRotation); }
Json& games_list_shuff() { return store_list(kQueue); }

int shorts_entry_index(int colour) {
  const Json& colors = shorts_colors();
  for (std::size_t i = 0; i < colors.size(); ++i) {
    if (colors[i][ce::col].get<double>() == colour) return static_cast<int>(i);
  }
  return -1;
}

bool is_shorts_store(const Json& map) {
  if (!map.is_object()) return false;
  const auto colors = map.find(kColors), rotation = map.find(kRotation), queue = map.find(kQueue);
  if (colors == map.end() || rotation == map.end() || queue == map.end()) return false;
  if (!colors->is_array() || !rotation->is_array() || !queue->is_array()) return false;

  // Checked before the loop, since `is_entry` uses the index on the palette tables.
  if (colors->size() != kShortsNameColors.size()) return false;
  for (std::size_t i = 0; i < colors->size(); ++i) {
    if (!is_entry((*colors)[i], i)) return false;
  }

  std::array<bool, 20> in_rotation{};
  // Nineteen different numbers from 0 to 19 without 7 can only be the full set, so no separate
  // test for a missing scene is needed.
  if (rotation->size() != 19) return false;
  for (const Json& s : *rotation) {
    if (!is_whole(s, 0, 19)) return false;
    const int n = s.get<int>();
    if (n == 7 || in_rotation[n]) return false;
    in_rotation[n] = true;
  }
  // The queue may be empty or partly used up; 7 is refused here because it is not in
  // `in_rotation`.
  std::array<bool, 20> in_queue{};
  for (const Json& s : *queue) {
    if (!is_whole(s, 0, 19)) return false;
    const int n = s.get<int>();
    if (!in_rotation[n] || in_queue[n]) return false;
    in_queue[n] = true;
  }
  return true;
}

std::optional<Json> shorts_store_read() {
  const std::string path = plat::data_path(kShortsMapFile);
  if (!plat::file_exists(path)) return std::nullopt;
  auto map = plat::protected_map_load(path);
  if (map && is_shorts_store(*map)) return map;
  sd(std::string(kShortsMapFile) + ": no learning store in it");
  return std::nullopt;
}

bool shorts_store_save() {
  auto& g = shorts_globals();
  const std::string path = plat::data_path(kShortsMapFile);
  if (!plat::protected_map_save(path, g.shorts_map)) {
    sd(std::string(kShortsMapFile) + ": not written, the store stays in memory");
    return false;
  }
  // The map read back is not held to `is_shorts_store`, because `shorts_store_create` also saves
  // maps that are still being built.
  auto back = plat::protected_map_load(path);
  if (!back) {
    sd(std::string(kShortsMapFile) + ": not read back, the store stays in memory");
    return false;
  }
  g.shorts_map = std::move(*back);
  return true;
}

bool shorts_store_reload() {
  if (auto store = shorts_store_read()) {
    shorts_globals().shorts_map = std::move(*store);
    return true;
  }
  sd(std::string(kShortsMapFile) + ": not reloaded, the store stays in memory");
  return false;
}

void shorts_store_create() {
  shorts_build_palette();  // the launcher has built it already; the debug room may not have
  auto& g = shorts_globals();
  const std::vector<int>& palette = *g.shorts_all_colors;

  g.shorts_map = Json::object();
  g.shorts_map[kColors] = Json::array();
  shorts_store_save();

  // Taken only after the save, which may have replaced the map. The list is empty at this point,
  // and each assignment at index `i` grows it by one entry.
  Json& colors = shorts_colors();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colors[i] = Json::array({palette[i], std::string(kShortsNameColors[i]), 0.0, 1, 1});
  }
  g.shorts_map[kRotation] = Json::array();
  g.shorts_map[kQueue] = Json::array();
  shorts_store_save();

  // Pushed in reverse because scenes are taken from the queue's end: the first cycle thus follows
  // the order of `kRoomNumbers`.
  for (auto it = kRoomNumbers.rbegin(); it != kRoomNumbers.rend(); ++it) {
    if (*it == 7) continue;
    games_list().push_back(*it);
    games_list_shuff().push_back(*it);
  }
  shorts_store_save();
}

void shorts_store_load() {
  if (auto store = shorts_store_read()) {
    shorts_globals().shorts_map = std::move(*store);
  } else {
    shorts_store_create();
  }
  if (games_list_shuff().empty()) {
    shorts_refill();
    shorts_store_save();
  }
}

void shorts_refill() {
  Json queue = games_list();
  if (queue.empty()) return;
  // The scene dealt first last time was most likely played last: keep it out of the
  // next cycle's first two.
  Json held = queue.front();
  queue.erase(queue.begin());
  auto& scenes = queue.get_ref<Json::array_t&>();
  plat::eng().rng().shuffle(scenes);
  // With 19 scenes the bound is 16. The held scene goes back into the 18 others at index 16 at
  // most, so at least two scenes stay behind it and are taken first. `max` keeps the bound at 0
  // for very short lists.
  const long long bound = std::max<long long>(0, static_cast<long long>(games_list().size()) - 3);
  sd(static_cast<double>(bound));
  const long long at = plat::eng().rng().irandom_range(0, bound);
  scenes.insert(scenes.begin() + at, std::move(held));
  // Both lists get the same order. The queue then shrinks while the rotation keeps the deal, so
  // the next refill finds at its front the scene that this cycle takes last.
  games_list_shuff() = queue;
  games_list() = queue;
}

// The target's progress moves, its reminder count restarts and it is marked as introduced; every
// other colour's count goes up by one. Scene 19's second colour is treated as one of the others in
// this loop, and the loop further down changes only its progress.
void upd_learning_progress(double score, double weight, int second) {
  const int target = shorts_globals().short_color;
  for (Json& e : shorts_colors()) {
    if (e[ce::col].get<double>() == target) {
      e[ce::col_learn_prog] = learned(e[ce::col_learn_prog].get<double>(), score, weight);
      e[ce::col_reminder_cnt] = 0;
      e[ce::col_not_show] = 0;
    } else {
      e[ce::col_reminder_cnt] = static_cast<std::int64_t>(e[ce::col_reminder_cnt].get<double>()) + 1;
    }
  }
  if (plat::eng().room_name() != "rm_short_19_land") return;
  for (Json& e : shorts_colors()) {
    if (e[ce::col].get<double>() == second) {
      e[ce::col_learn_prog] = learned(e[ce::col_learn_prog].get<double>(), score, weight);
    }
  }
}
