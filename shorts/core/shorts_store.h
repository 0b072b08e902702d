#pragma once
// The learning store of the shorts, `shorts_map`: for each of the twelve palette colours
// a `color_entry`, and the order in which the nineteen ordinary scenes (0 to 19 without
// the introduction scene 7) are cycled. It is kept in the protected map file
// "shorts_map.json" of the data folder.
//
//   "colors"                twelve entries in palette order, found by their `col` value
//   "mini_games_list"       the rotation: the current cycle as it was dealt
//   "mini_games_list_shuff" the queue: the scenes of the cycle not taken yet, taken from its end
//
// The store in memory can run ahead of the file by a finished short's learning update
// and the scheduler's removal of the next scene; both last from the next save on. The
// store is saved only at: the launcher's creation of a store and its refill, the
// shutters' closing before a pick, the back button leaving a finished short, and the
// scheduler's dead end. Every save reads the file straight back into `shorts_map`; when
// the write or the read-back fails, the store in memory stays as it was.
#include <cstddef>
#include <optional>

#include "platform/files/json_file.h"
#include "shorts/core/shorts_globals.h"

inline constexpr const char* kShortsMapFile = "shorts_map.json";

// Positions in a colour entry [col, col_name, col_learn_prog, col_reminder_cnt, col_not_show].
namespace color_entry {
inline constexpr std::size_t col = 0;               // the colour value
inline constexpr std::size_t col_name = 1;          // its palette name
inline constexpr std::size_t col_learn_prog = 2;    // learning progress, 0 to 1
inline constexpr std::size_t col_reminder_cnt = 3;  // learning updates since it was last the target
inline constexpr std::size_t col_not_show = 4;      // 1 until the colour has been introduced
}  // namespace color_entry

// The lists of the store now in memory; take them again after every load or save.
plat::Json& shorts_colors();
plat::Json& games_list();
plat::Json& games_list_shuff();

// The index of the first entry whose `col` is the colour; -1 when none is.
int shorts_entry_index(int colour);

// True when the map is a whole store: the three keys, twelve entries that match the
// palette, the rotation of the nineteen scenes, a queue of distinct scenes of it.
bool is_shorts_store(const plat::Json& map);
// The store in "shorts_map.json"; nothing when there is no file or it holds no store
// (a debug line says which file was refused).
std::optional<plat::Json> shorts_store_read();

// At the launcher's creation: reads the store, creates one when there is none, then
// refills an empty queue and saves.
void shorts_store_load();
// A new store: twelve entries [value, name, 0, 1, 1] and the first cycle, saved as it grows.
void shorts_store_create();
// Writes the store and reads it straight back into `shorts_map`. False, with a debug
// line and the store in memory unchanged, when either step fails.
bool shorts_store_save();
// The restart button: the store from the file again, dropping what memory ran ahead by.
// False, with the store in memory unchanged, when the file gives no store.
bool shorts_store_reload();
// Deals a new cycle from the rotation when the queue is empty; the caller saves.
void shorts_refill();

// The learning update of a finished short on `short_color`: score is the controller's
// result, weight its scene weight (0.7, 1 or 1.3); `second` is scene 19's second
// colour, whose progress follows the same rule in that scene only. Memory only.
void upd_learning_progress(double score, double weight, int second = kNoColour);
