#pragma once
// Makes stand-in videos: solid colours one after another, encoded with libavcodec's own
// MPEG-4 encoder into an MP4 file (no audio track).
#include <filesystem>
#include <string>
#include <vector>

#include "tools/asset_gen/manifest.h"

namespace asset_gen {

// `seconds` of each colour at `fps` pictures a second; false with a message in `error`.
bool write_colour_video(const std::filesystem::path& path, int width, int height, int fps,
                        const std::vector<Rgba>& colours, double seconds, std::string& error);

}  // namespace asset_gen
