#pragma once
// The run globals of the shorts: the palette, the learning store in memory and what the
// scheduler chose last. Nothing here is saved; the store's file is shorts_store's. The
// later shorts objects (launcher, shutters, scenes) add their globals here.
#include <optional>
#include <string>
#include <vector>

#include "platform/files/json_file.h"
#include "platform/runtime/engine.h"

// Pure white: no palette colour; the shorts' "no colour".
inline constexpr int kNoColour = 16777215;

struct ShortsGlobals {
  // The twelve palette values in palette order; built once per run (shorts_build_palette).
  std::optional<std::vector<int>> shorts_all_colors;
  // The learning store: {"colors", "mini_games_list", "mini_games_list_shuff"} once loaded.
  plat::Json shorts_map = plat::Json::object();
  int short_color = kNoColour;                  // target of the current short (and, after a pick, the next)
  std::string short_color_name;                 // the target's name
  int short_second_color = kNoColour;           // scene 19's second colour; kNoColour otherwise
  int short_game_num = 0;                       // the scene chosen last (0 before the first pick)
  std::optional<std::vector<double>> col_pool;  // weights of the last draw, one per window entry
  std::optional<int> cnt_after_rm_short_7;      // picks since scene 7 was chosen last
  std::optional<bool> shorts_debug;             // the debug room's colour override

  // Set by the launcher (prepare_shorts) and the scene controllers.
  double g_scale = 1;               // stage scale: the 640 x 640 stage is drawn this many times its size
  double g_x = 0, g_y = 0;          // stage centre: the scene controller's position
  bool is_game_restart = false;     // the current short is a replay of the end bar's restart
  double first_game_counter = 0;    // shorts ended during the first-play period since the launcher's creation
};

inline ShortsGlobals& shorts_globals() { return plat::eng().global<ShortsGlobals>(); }
