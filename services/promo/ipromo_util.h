#pragma once
// Helpers of the icon promo's objects.
#include <string>

#include "platform/runtime/instance.h"

namespace plat {
class Promo;
}

// The running game's cross-promotion service.
plat::Promo& promo_service();

// A promo icon from its file, one frame, background removal and smoothing on, origin at
// the top left: spr_gear when the file is missing, -1 when it is there but does not
// load. Debug lines "Ipromo: File icon exists", then "Ipromo: Sprite icon loaded" or
// "Ipromo: Sprite icon NOT loaded".
int load_promo_icon(const std::string& path);

// load_promo_icon, and a loaded icon goes into the caller's skeleton slot "icon" as the
// attachment "c_icon", scaled uniformly to 145 px wide. Returns what load_promo_icon gave.
int set_icon(plat::Instance& caller, const std::string& path);

// An open path of the two points (speed factor 100 each); with `start` the caller
// follows it at `speed` room units per frame, stopping at its end (end action 0, the
// only one). The caller frees the path (plat::path_free) at its end or removal.
int to_path(plat::Instance& caller, double x1, double y1, double x2, double y2, double speed, int end_action = 0,
            bool start = true);

// The placeholder link of the new menu's icon: platform setting [promo] placeholder_link.
std::string promo_placeholder_link();
