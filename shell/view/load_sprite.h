#pragma once
// Images loaded from files at run time: cached under a text key (the value stored in
// eng().vars() under that key is the image handle), queued in the run-time image list
// `loaded_resources` and all released at the next room change (free_res).
#include <string>

// The image held under `key` while it exists, unless `force`; otherwise loads `path`
// (a name in the read areas: data folder, packs, shipped assets). A path containing
// ".json" is a skeleton (load_animation) and keeps its own origin; any other is a PNG
// strip of `frames` frames side by side, whose origin per axis is 0 left/top, 1 the
// middle (size div 2), 2 right/bottom, any other value that many pixels. What fails
// to load gives spr_gear, stored under the key so that the file is not tried again
// (an image failure also writes "SPRITE LOAD FATAL ERROR! <key> file: <path>").
int load_sprite(const std::string& key, const std::string& path, double xorig = 1, double yorig = 1,
                bool force = false, int frames = 1);

// A skeleton from its JSON file (atlas beside it), its mask the bounding boxes of its
// animations; spr_gear when it cannot be loaded.
int load_animation(const std::string& path);

// Deletes every image of the run-time image list that still exists, except spr_gear,
// and empties the list.
void free_res();
