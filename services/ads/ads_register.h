#pragma once
// Fills the rooms of the ad mediation: the interstitial room, which only hosts the
// waiting transition.
namespace plat {
class Engine;
}

void register_ads(plat::Engine& engine);
