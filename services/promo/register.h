#pragma once
// Cross-promotion: the icon promo, the static promo panel and the promo video.
namespace plat {
class Engine;
}

// Registers the folder group's objects, fills its rooms and adds its per-room rows.
void register_promo(plat::Engine& engine);
