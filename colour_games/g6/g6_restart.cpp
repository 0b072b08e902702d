/*
 * Builds one task from scratch: it raises the level, clears the old animal and apples, draws an
 * animal, loads its skeleton and creates it, then hangs the apples. The background instance must
 * exist, because it keeps the list of recent animals from one task to the next. The right apple
 * comes first and its place goes into the hint globals; the wrong ones follow on the spots left
 * over.
 */
#include "colour_games/g6/g6_restart.h"

#include <algorithm>
#include <string>
#include <vector>

#include "colour_games/g6/g6_animals.h"
#include "colour_games/g6/g6_apple.h"
#include "colour_games/g6/g6_back.h"
#include "colour_games/g6/g6_char.h"
#include "platform/files/files.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/boot/room_goto_f.h"
#include "shell/globals.h"
#include "shell/hints/hint_globals.h"
#include "shell/services_globals.h"
#include "shell/view/load_sprite.h"

namespace {

constexpr const char* kAnimations[] = {"run-1", "idle-1", "hungry-1", "noeat-1", "eat-1", "run-2"};

void leave() { room_goto_f(services_globals().main_menu_room); }

// The animal's skeleton from the pack, its origin at the middle of its feet; -1 when it is
// missing, broken or without the animations the task goes through.
int load_animal(const std::string& path) {
  if (plat::read_path(path).empty()) return -1;
  plat::Graphics& g = plat::eng().gfx();
  const int image = load_sprite(path, path);
  if (image == g.gear() || !plat::skeletons().is_skeleton(image)) return -1;
  const auto data = plat::skeletons().data(image);
  for (const char* a : kAnimations) {
    if (!data || !data->find_animation(a)) {
      // No g6_char owns the image yet, so a rejected skeleton has to be deleted here.
      g.delete_image(image);
      return -1;
    }
  }
  g.set_image_origin(image, g.image_width(image) / 2.0, g.image_height(image));
  return image;
}

g6_apple* create_apple(std::pair<double, double> spot, int frame, int image) {
  return plat::eng().create<g6_apple>(spot.first, spot.second, g6_apple::kRestDepth, [&](g6_apple& a) {
    a.sprite_index = image;
    // Wrapping keeps the frame in 0 to 11. With val 10 and four wrong apples, their frames are 11,
    // 0, 1 and 2; as k stays below 12, none repeats the animal's colour.
    a.image_index = frame % 12;
    a.spot_x = spot.first;
    a.spot_y = spot.second;
  });
}

}  // namespace

void g6_restart() {
  plat::Engine& e = plat::eng();
  g6_back* back = e.first<g6_back>();
  if (!back) {
    leave();
    return;
  }
  ShellGlobals& s = shell_globals();
  // Starting from 0, successive tasks get 3, 4 and 5, and then stay at 5. The number of apples
  // equals lvl, so it cannot exceed the five spots.
  if (s.lvl < 2) s.lvl = 2;
  if (s.lvl < 5) s.lvl += 1;
  e.destroy_all<g6_char>();
  e.destroy_all<g6_apple>();

  std::vector<int>& recent = back->spr_list;
  int z = 0;
  // The draw repeats until the animal is not a recent one. The list holds at most kMaxRecent
  // entries, fewer than the animals, so a free one is always left.
  do {
    z = static_cast<int>(e.rng().irandom_range(0, g6::kAnimals - 1));
  } while (std::find(recent.begin(), recent.end(), z) != recent.end());
  std::vector<std::pair<double, double>> spots(g6::kAppleSpots.begin(), g6::kAppleSpots.end());
  size_t spot = static_cast<size_t>(e.rng().irandom_range(0, static_cast<double>(spots.size()) - 1));

  const std::string name = g6::animal_image(z);
  const int image = load_animal(g6::animal_path(name));
  if (image == -1) {
    leave();
    return;
  }
  const int val = g6::animal_colour(z);
  e.create<g6_char>(g6::kSpotX, g6::kSpotY, g6_char::kDepth, [&](g6_char& c) {
    c.soundID = z;
    c.spr_name = name;
    c.sprite_index = image;
    c.val = val;
    if (get_scale(name) != -1) c.image_xscale = -1;
  });
  // Clearing comes before adding, so the current animal is on the new list and cannot be drawn
  // again for the next task.
  if (static_cast<int>(recent.size()) >= g6::kMaxRecent) recent.clear();
  recent.push_back(z);

  const std::string& lang = s.current_mod;
  const int apple = e.gfx().find_image(lang == "en" || lang == "fr" ? "spr_g4_apple" : "spr_ag4_apple");
  create_apple(spots[spot], val, apple);
  HintGlobals& h = hint_globals();
  h.good_x = spots[spot].first;
  h.good_y = spots[spot].second;
  h.img_blend = val;
  // The spot just used is erased before the next draw, so no two apples share one. The first pass
  // removes the right apple's spot; with five apples the last draw has a single spot left.
  for (int k = 1; k <= static_cast<int>(s.lvl) - 1; ++k) {
    spots.erase(spots.begin() + static_cast<std::ptrdiff_t>(spot));
    spot = static_cast<size_t>(e.rng().irandom_range(0, static_cast<double>(spots.size()) - 1));
    create_apple(spots[spot], val + k, apple);
  }
}
