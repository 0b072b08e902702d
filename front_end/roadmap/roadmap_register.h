#pragma once
// The roadmap `room_roadmap`: two entries of coming features side by side.
namespace plat {
class Engine;
}

void register_roadmap(plat::Engine &engine);
