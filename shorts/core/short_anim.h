#pragma once
// The shorts' one way to set and read the animation of a skeletal piece. When the
// piece's image is the placeholder (its skeleton did not load) or its skeleton lacks
// the animation, the piece is held still (image speed 0: a one-frame image would
// otherwise end its animation every frame), the name is kept for short_get_anim, and
// the piece's on_animation_end() comes 30 frames later, and every 30 frames after
// that while the name stands, as a looping animation would. So a scene whose art is
// missing still moves from one animation to the next.
#include <string>

#include "platform/runtime/instance.h"

inline constexpr int kShortAnimStandInFrames = 30;

// True when the instance's image is a skeleton that has the animation.
bool short_has_anim(const plat::Instance& inst, const std::string& name);
// Sets the animation (set_anim), or holds the piece still and counts as above.
void short_set_anim(plat::Instance& inst, const std::string& name);
// The animation set last: the skeleton's, or the name kept for a held piece.
std::string short_get_anim(const plat::Instance& inst);
