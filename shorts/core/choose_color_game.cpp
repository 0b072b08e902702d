/*
 * Chooses the colour and scene of the next short and deals a scene its colours. choose_color_game
 * settles the target first, then the scene, then replaces a scene that the target excludes, and
 * last finds the second colour for scene 19. The choice is kept in shorts_globals() and the
 * waiting scenes in games_list_shuff(), whose back is the next one. create_colors_list reads the
 * target from those globals, so the choice has to come first.
 */
#include "shorts/core/choose_color_game.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/utilities/utilities.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/core/shorts_store.h"

using plat::Json;
namespace ce = color_entry;

namespace {

int as_int(const Json& v) { return static_cast<int>(v.get<double>()); }

plat::Random& rng() { return plat::eng().rng(); }

void set_target(const Json& entry) {
  auto& g = shorts_globals();
  g.short_color = as_int(entry[ce::col]);
  g.short_color_name = entry[ce::col_name].get<std::string>();
}

bool introduced(const Json& entry) { return entry[ce::col_not_show].get<double>() == 0; }

// The draw of step 2: the window ends right after the third colour whose progress is
// below 0.7.
void draw_colour() {
  const Json& colors = shorts_colors();
  std::vector<double> pool;
  int below = 0;
  for (const Json& e : colors) {
    const double prog = e[ce::col_learn_prog].get<double>();
    // Low progress and a high reminder count raise the weight: progress 0.5 with count 4 gives 0.5
    // * 2 * 2 = 2. Full progress or a count of 0 gives 0. The weights keep the order of the
    // colours, so the index picked is also the colour's index.
    pool.push_back((1 - prog) * std::sqrt(e[ce::col_reminder_cnt].get<double>()) * 2);
    // The weight is stored before this test, so the third colour is still in the window: progress
    // 0.9, 0.2, 0.5, 0.3, 0.1 stops after the fourth entry.
    if (prog < 0.7 && ++below == 3) break;
  }
  double total = 0;
  for (double w : pool) total += w;
  const int pick = shorts_draw_pick(pool, rng().random(total));
  shorts_globals().col_pool = std::move(pool);
  set_target(colors[static_cast<std::size_t>(pick)]);
}

// Takes the last scene of the queue that the target may play, out of its place.
std::optional<int> take_allowed_scene(int colour) {
  Json& queue = games_list_shuff();
  // Searches from the back, where the next scene waits; the decrement inside the condition lets
  // the unsigned index reach 0 without wrapping.
  for (std::size_t i = queue.size(); i-- > 0;) {
    const int scene = as_int(queue[i]);
    if (!short_color_excluded(colour, scene)) {
      queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
      return scene;
    }
  }
  return std::nullopt;
}

// A colour without an entry falls back to entry 0, so callers can index directly as long as the
// store is not empty.
int entry_or_first(int colour) { return std::max(0, shorts_entry_index(colour)); }

}  // namespace

bool short_color_excluded(int colour, int scene) {
  if (is_shorts_light_blue(colour)) return equals_to_oneof(scene, 11, 14);
  switch (colour) {
    case kShortsWhite:
      return equals_to_oneof(scene, 1, 2, 10, 11, 14, 15);
    case kShortsBlack:
      return equals_to_oneof(scene, 1, 2, 3, 8, 10);
    case kShortsGrey:
      return scene == 8;
    case kShortsBrown:
      return scene == 3;
    case kShortsYellow:
      return scene == 12;
    case kShortsGreen:
      return equals_to_oneof(scene, 4, 9);
    default:
      return false;
  }
}

int get_second_col(int colour) {
  if (is_shorts_light_blue(colour)) return kShortsBrown;
  switch (colour) {
    case kShortsBlue:
      return kShortsGreen;
    case kShortsRed:
      return kShortsBlue;
    case kShortsGreen:
      return kShortsPink;
    case kShortsOrange:
    case kShortsYellow:
      return shorts_light_blue(shell_globals().current_mod);
    case kShortsGrey:
      return kShortsOrange;
    case kShortsPink:
      return rng().irandom(1) == 0 ? kShortsRed : kShortsBlue;
    case kShortsPurple:
      return rng().irandom(1) == 0 ? kShortsGreen : kShortsWhite;
    case kShortsWhite:
      return kShortsRed;
    case kShortsBrown:
      return rng().irandom(1) == 0 ? kShortsBlue : kShortsPurple;
    case kShortsBlack:
      return kShortsWhite;
    default:
      return kNoColour;
  }
}

int shorts_draw_pick(const std::vector<double>& weights, double roll) {
  double total = 0;
  for (double w : weights) total += w;
  // Also covers an empty list and a total that is not a number.
  if (!(total > 0)) return 0;
  // A roll of 0 would otherwise take a leading weight of 0: the colour just played.
  double sum = 0;
  // Remembers the last positive weight, the answer if rounding leaves the roll just above the
  // final sum. With weights 0, 2, 3, a roll of 0 or 2 gives index 1 and a roll of 2.5 gives index
  // 2.
  int last = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    sum += weights[i];
    if (weights[i] <= 0) continue;
    last = static_cast<int>(i);
    if (sum >= roll) return last;
  }
  return last;
}

int choose_color_game() {
  auto& g = shorts_globals();
  if (games_list_shuff().empty()) shorts_refill();  // the callers refill first; this only guards
  if (shorts_colors().empty() || games_list_shuff().empty()) {
    sd("choose_color_game: no learning store in memory");
    return g.short_game_num;
  }

  // An unset counter starts at 2, which lets the first introduction happen at once.
  if (!g.cnt_after_rm_short_7) g.cnt_after_rm_short_7 = 2;
  int& since_intro = *g.cnt_after_rm_short_7;

  // Scene 7 has just introduced its colour: the next short keeps it.
  const bool keep_target = (g.shorts_debug && *g.shorts_debug) || plat::eng().room_name() == "rm_short_7_land";
  if (!keep_target) draw_colour();

  int scene = 0;
  bool placed = false;
  if (!introduced(shorts_colors()[static_cast<std::size_t>(entry_or_first(g.short_color))])) {
    // Scene 7 sets the counter to 0 and the next two shorts raise it to 2, so two other shorts
    // separate introductions. Until then an introduced colour stands in; if there is none, scene 7
    // comes anyway.
    if (since_intro < 2) {
      std::vector<int> shown;
      const Json& colors = shorts_colors();
      for (std::size_t i = 0; i < colors.size(); ++i) {
        if (introduced(colors[i])) shown.push_back(static_cast<int>(i));
      }
      if (!shown.empty()) {
        set_target(colors[static_cast<std::size_t>(rng().choose(shown))]);
        scene = as_int(games_list_shuff().back());
        ++since_intro;
        placed = true;
      }
    }
    if (!placed) {
      scene = 7;
      // Pushed to the back so that the common removal below takes this entry and leaves the dealt
      // scenes alone. No colour excludes scene 7, so that removal is sure to be reached.
      games_list_shuff().push_back(7);
      since_intro = 0;
    }
  } else {
    scene = as_int(games_list_shuff().back());
    ++since_intro;
  }

  if (short_color_excluded(g.short_color, scene)) {
    std::optional<int> allowed = take_allowed_scene(g.short_color);
    if (!allowed) {
      // Every scene left is excluded for this colour: deal a new cycle at once.
      Json queue = games_list();
      rng().shuffle(queue.get_ref<Json::array_t&>());
      games_list_shuff() = queue;
      games_list() = queue;
      shorts_store_save();
      allowed = take_allowed_scene(g.short_color);
    }
    scene = allowed.value_or(scene);
  } else {
    // In each path to here the scene is the queue's last entry, so removing the back removes
    // exactly that scene.
    games_list_shuff().erase(games_list_shuff().end() - 1);
  }

  g.short_second_color = kNoColour;
  if (scene == 19) {
    g.short_second_color = get_second_col(g.short_color);
    const Json& colors = shorts_colors();
    // Scene 19 shows two colours, so an unknown second one moves the target to entry 0 or 1 and
    // the pair is worked out again. No colour excludes scene 19, so the exclusion test need not be
    // repeated.
    if (!introduced(colors[static_cast<std::size_t>(entry_or_first(g.short_second_color))])) {
      set_target(colors[static_cast<std::size_t>(rng().irandom(1))]);
      g.short_second_color = get_second_col(g.short_color);
    }
  }

  g.short_game_num = scene;
  return scene;
}

std::vector<int> create_colors_list(int distractors, int copies, int f1, int f2, int f3, int f4) {
  shorts_build_palette();  // the launcher has built it already; a scene run alone may not have
  auto& g = shorts_globals();
  // A copy, so shuffling leaves the shared palette in its order.
  std::vector<int> palette = *g.shorts_all_colors;
  rng().shuffle(palette);

  const std::string room = plat::eng().room_name();
  // How many places a distractor fills, given how many colours came before it: in scene 4 the
  // first takes 3 and later ones 4.
  auto places = [&](int taken) {
    if (room == "rm_short_4_land") return taken == 0 ? 3 : 4;
    if (room == "rm_short_8_land") return taken == 0 ? 5 : 4;
    if (room == "rm_short_12_land") return 2;
    return 1;
  };

  std::vector<int> list;
  int taken = 0;
  for (int c : palette) {
    if (equals_to_oneof(c, f1, f2, f3, f4) || c == g.short_color) continue;
    // Tested before a whole group is added, so the list can pass the request: scene 4 with 5
    // distractors gets 3 + 4 = 7.
    if (static_cast<int>(list.size()) >= distractors) break;
    list.insert(list.end(), static_cast<std::size_t>(places(taken)), c);
    ++taken;
  }
  // A negative count would turn into a huge unsigned size, so it is raised to 0.
  list.insert(list.end(), static_cast<std::size_t>(std::max(0, copies)), g.short_color);
  // Equal colours stand together until this second shuffle, with the target at the end.
  rng().shuffle(list);
  return list;
}
