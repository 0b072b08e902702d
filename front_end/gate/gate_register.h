#pragma once
// The parental gate's registration.
namespace plat {
class Engine;
}

// Adds the gate's types that the shell looks up by name.
void register_gate(plat::Engine& engine);
