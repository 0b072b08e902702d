#pragma once
// A JSON picture of the running game, for scripted runs and bug reports:
// {"frame":N,"room":NAME,"view":{"x","y","w","h"},"instances":[{"object","id","x","y",
//  "depth","visible","persistent","sprite","frame"}]} in instance order.
#include <cstdint>
#include <string>

namespace plat {

class Engine;

// `frame` is the frame just run.
std::string state_json(Engine& engine, std::uint64_t frame);

}  // namespace plat
