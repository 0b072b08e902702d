#pragma once
namespace plat {
class Engine;
}

// Fills `rm_age_input` (no screen opens it) and registers the gate's types.
void register_age_gate(plat::Engine& engine);
