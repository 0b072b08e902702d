#pragma once
// The birds-attack levels: the room's creation, the level builder, the colour
// stages and the progression with its saved state ("save.ini" [birds_attack]:
// "mode", "cur_level", "color_progress", "random_list").
#include <array>
#include <string>

#include "platform/files/json_file.h"

class earth;

// The room's creation code: the saved progress, the palette, the controller
// (whose creation builds the level) and two physics steps per frame.
void g14_room_creation();
// Builds level cur_level: earth, blocks, targets, balls, the lift above the
// banner and the five floor segments.
void create_level();

// The five floor segments of the plateau that `ground` tops.
void g14_build_floors(const earth& ground);
// [bar scale, stage colour index] of a level; any other number gives [targets
// present, 0].
std::array<double, 2> get_g14_flask_data(double level);
// Advances to the next level after a win and saves it.
void g14_next_level();

// The record of `level` in a level file (its first line, one JSON object with a
// member per level); the empty record, with the reason in `error`, when the
// file cannot be read or parsed.
plat::Json g14_level_from_file(const std::string& path, int level, std::string* error);
// Reads [birds_attack] of a save file into the game's state (mode, level and
// shuffle), mending values that name no level.
void g14_read_save(const std::string& path);
