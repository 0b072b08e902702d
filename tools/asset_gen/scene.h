#pragma once
// Painted backgrounds: gradients, hills, waves, sun, clouds and stars, without any text.
#include <vector>

#include "tools/asset_gen/canvas.h"

namespace asset_gen {

// `palette` overrides the scene's own colours in order: sky top, sky bottom, ground, accent.
void paint_scene(Canvas& c, Scene scene, const std::vector<Rgba>& palette);

}  // namespace asset_gen
